// The home loop seen from outside: a game over from a loaded save ends on the title, and the
// home screen shows the stand-in banner in the strip above its header.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/PlayMode.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class HomeLoopProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script) {
        return RunScript(script);
    }
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    // Keeps a run's picture in the build tree for a look.
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The screen rectangle the dump gives the first node named `name` after the line of the
    // top-level node `under` (pixels from the bottom left); empty when absent.
    static Rect ScreenRect(const std::string& dump, const std::string& under, const std::string& name) {
        const std::string text = "\n" + dump;
        const size_t top = text.find("\n" + under + " ");
        if (top == std::string::npos) return {};
        const size_t at = text.find(" " + name + " ", top);
        if (at == std::string::npos) return {};
        const size_t screen = text.find("screen=(", at);
        Rect r;
        if (screen == std::string::npos ||
            std::sscanf(text.c_str() + screen, "screen=(%d, %d, %dx%d)", &r.x, &r.y, &r.w, &r.h) != 4)
            return {};
        return r;
    }
    static std::vector<unsigned char> Bytes(const std::string& path) {
        std::ifstream png(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
    }
};

TEST_F(HomeLoopProgram, AGameOverFromALoadedSaveEndsOnTheTitle) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_08);
    PlayerPrefsUtil::SetInt(SettingsSaves::CLOSENESS_KEY, -7000);
    PlayerPrefsUtil::Save();
    const std::string shot = TempDir("shots") + "/title-again.png";
    // The first title starts by itself; the game over brings the title back.
    const ProgramResult r = Run(Script("wait 300\nwaitfor Image_TitleLogo 900\nwait 20\ndump\nscreenshot " + shot + "\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Image_TitleLogo [Image"), std::string::npos) << r.output;
    LoadSave();
    EXPECT_EQ(G::pp()->name(), "") << r.output;
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    EXPECT_EQ(G::pp()->toiletnum(), 0);
    EXPECT_NE(engine::Texture::FromImageBytes(Bytes(shot)), nullptr);
    Keep(shot, "title-after-game-over.png");
}

TEST_F(HomeLoopProgram, HomeShowsTheStandInBannerAboveTheHeader) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string shot = TempDir("shots") + "/home-banner.png";
    const ProgramResult r = Run(Script("wait 210\nwaitfor Image_HomeTop 900\nwait 120\ndump\nscreenshot " + shot + "\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Keep(shot, "home-banner.png");
    EXPECT_NE(r.output.find("StandInBanner"), std::string::npos) << r.output;
    const auto tex = engine::Texture::FromImageBytes(Bytes(shot));
    ASSERT_NE(tex, nullptr);
    // The banner's own strip along the top edge, in its fill colour, and the header's rows
    // (name, sex, coins) below it.
    const int bannerBottom = ScreenRect(r.output, "StandInBanner", "Area").y;
    EXPECT_GE(bannerBottom, tex->height() - 100);
    EXPECT_LT(bannerBottom, tex->height());
    const engine::Color32 fill = tex->GetPixel32(5, tex->height() - 5);
    EXPECT_GT(fill.r, 220);
    EXPECT_GT(fill.r, fill.b + 8);
    for (const char* row : {"Image_HomeTop", "Text_Name", "Text_Sex", "Image_Money"}) {
        const Rect at = ScreenRect(r.output, "Canvas", row);
        EXPECT_GT(at.h, 0) << row;
        EXPECT_LE(at.y + at.h, bannerBottom) << row;
    }
}

}  // namespace

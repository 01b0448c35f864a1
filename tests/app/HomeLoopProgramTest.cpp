// The home loop seen from outside: a game over from a loaded save ends on the title, and the
// home screen shows the stand-in banner in the strip above its header.
#include <gtest/gtest.h>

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

namespace {

class HomeLoopProgram : public TestWorld {
protected:
    std::string Script(const std::string& text) {
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    ProgramResult Run(const std::string& script) {
        return RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + script + "'");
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
    EXPECT_EQ(G::pp()->name(), "");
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
}

}  // namespace

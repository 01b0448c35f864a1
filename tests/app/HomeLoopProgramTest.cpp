// The home loop seen from outside: a game over from a loaded save ends on the title, the home
// screen shows the stand-in banner in the strip above its header, and after the shop a full-screen
// advertisement plays before home comes back with its banner.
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
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/AnalyticsLog.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/TestWorld.h"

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
    // The first title starts by itself and the run-away letter comes on the way home; once it is
    // closed the game over brings the title back.
    const ProgramResult r =
        Run(Script("wait 30\nwaitfor Text_Letter 1800\nwait 5\ntap Button_EndingClose\nwaitfor Image_TitleLogo "
                   "900\nwait 20\ndump\nscreenshot " +
                   shot + "\n"));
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

// With the ad-free date past, the way home from the shop plays an interstitial: the full-screen
// advertisement behind the loading indicator, closed with its button, then home with the banner.
TEST_F(HomeLoopProgram, AfterTheShopAnAdvertisementPlaysAndHomeComesBackWithItsBanner) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    G::pp()->set_coin(600);
    G::set_cage_id(CageID::a);
    SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(-2));
    PlayerPrefsUtil::Save();
    const std::string dir = TempDir("shots");
    const std::string home = dir + "/home.png", ad = dir + "/ad.png", back = dir + "/back.png";
    const ProgramResult r = Run(Script("waitfor Image_HomeTop 600\nwait 120\nscreenshot " + home +
                                       "\ntap Button_Shop\nwaitfor Text_HomeShopTitle 300\nwait 30\n"
                                       "tap Button_RentalItem@item_cage_sand_coin\nwait 10\ntap Button_RentalItem\n"
                                       "waitfor Button_WindowClose 1200\nwait 10\ntap Button_WindowClose\n"
                                       "waitfor Button_AdClose 300\nwait 10\nscreenshot " +
                                       ad +
                                       "\ntap Button_AdClose\n"
                                       "waitfor Image_HomeTop 600\nwait 120\ndump\nscreenshot " +
                                       back + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& [shot, name] : {std::pair{home, "home-before-shop.png"}, std::pair{ad, "interstitial.png"},
                                     std::pair{back, "home-after-interstitial.png"}})
        Keep(shot, name);

    // Home first shows the banner's paper along the top edge.
    const auto homePicture = engine::Texture::FromImageBytes(Bytes(home));
    ASSERT_NE(homePicture, nullptr);
    const engine::Color32 top = homePicture->GetPixel32(5, homePicture->height() - 5);
    EXPECT_GT(top.r, 220);
    EXPECT_GT(top.r, top.b + 8);
    // The advertisement covers the screen: its paper fills the middle and the corners.
    const auto adPicture = engine::Texture::FromImageBytes(Bytes(ad));
    ASSERT_NE(adPicture, nullptr);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{adPicture->width() / 2, adPicture->height() / 3}}) {
        const engine::Color32 c = adPicture->GetPixel32(x, y);
        EXPECT_GT(c.r, 220) << x << "," << y;
        EXPECT_GT(c.r, c.b + 8) << x << "," << y;
    }
    // Home again, with the banner's strip along the top above the header.
    const int bannerBottom = ScreenRect(r.output, "StandInBanner", "Area").y;
    const auto backPicture = engine::Texture::FromImageBytes(Bytes(back));
    ASSERT_NE(backPicture, nullptr);
    EXPECT_GE(bannerBottom, backPicture->height() - 100);
    EXPECT_LE(ScreenRect(r.output, "Canvas", "Image_HomeTop").y + ScreenRect(r.output, "Canvas", "Image_HomeTop").h,
              bannerBottom);
    LoadSave();
    EXPECT_EQ(G::pp()->coin(), 100);

    // Every marked moment is in the data folder's analytics log, the shop button's among them.
    std::ifstream log(m_dataDir + "/" + AnalyticsLog::FILE_NAME);
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"text\":\"__fbanalytics__=ui_event__UIHome_Shop"), std::string::npos) << all.substr(0, 2000);
    EXPECT_NE(all.find("buy_item_cage_sand_coin"), std::string::npos);
}

}  // namespace

// The white cover seen from outside: the screens that take the main flow's cover away
// themselves (options, sub-cages) leave home visible and answering when they close, and a fresh
// start shows the maker's logo on white while the logo waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/VersionInfo.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

class CoverProgram : public ProgramWorld {
protected:
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    // Pixels of the rows [y0, y1) that are white, in thousandths of the rows' pixels.
    static int WhitePerMille(const engine::Texture& t, int y0, int y1) {
        const int n = CountNear(t, 0, y0, t.width(), y1, engine::Color32{255, 255, 255, 255}, 2);
        return static_cast<int>(1000LL * n / (static_cast<long long>(t.width()) * (y1 - y0)));
    }
};

struct CoverCase {
    const char* what;
    const char* steps;  // from home to the screen and back
};

class CoverLiftedProgram : public CoverProgram, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverLiftedProgram, HomeIsSeenAndAnswersAfterTheScreenCloses) {
    const CoverCase c = GetParam();
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string shots = TempDir("shots");
    const ProgramResult r = RunScript(Script(std::string("waitfor Image_HomeTop 900\nwait 300\n") + c.steps +
                                             "wait 60\nscreenshot " + shots +
                                             "/home.png\n"
                                             "tap Button_Eat\nwaitfor Image_FoodShopSafeTop 300\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Keep(shots + "/home.png", std::string("cover-lifted-") + c.what + ".png");
    const auto home = Load(shots + "/home.png");
    ASSERT_NE(home, nullptr);
    // The cage lies between the header and the bottom bar: no white sheet over it.
    EXPECT_LT(WhitePerMille(*home, home->height() / 4, home->height() * 3 / 4), 50) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, CoverLiftedProgram,
                         ::testing::Values(CoverCase{"options", "tap Button_Option\nwaitfor Image_OptionTop 300\nwait 20\ntap Button_Exit\n"},
                                           CoverCase{"subcages",
                                                     "tap Button_Special\nwaitfor Button_Subcage 60\n"
                                                     "wait 20\ntap Button_Subcage\n"
                                                     "waitfor Button_Add 300\nwait 40\ntap Button_Exit\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CoverProgram, AFreshStartShowsTheMakersLogoOnWhiteWhileItWaits) {
    const std::string shots = TempDir("shots");
    // The logo has faded in by frame 60 and stays for two seconds.
    const ProgramResult r = RunScript(Script("wait 60\nscreenshot " + shots + "/logo.png\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Keep(shots + "/logo.png", "fresh-start-logo.png");
    const auto logo = Load(shots + "/logo.png");
    ASSERT_NE(logo, nullptr);
    const int w = logo->width(), h = logo->height();
    // White above and below the logo, the caramel ring and the dark lettering in its band.
    EXPECT_GT(WhitePerMille(*logo, 0, h / 3), 990);
    EXPECT_GT(WhitePerMille(*logo, h * 2 / 3, h), 990);
    EXPECT_GT(CountNear(*logo, 0, h / 3, w, h * 2 / 3, engine::Color32{180, 80, 31, 255}, 12), 2000) << "the ring";
    EXPECT_GT(CountNear(*logo, w / 2, h / 3, w, h * 2 / 3, engine::Color32{74, 50, 34, 255}, 20), 2000) << "the name";
}

}  // namespace

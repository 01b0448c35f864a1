// The guided cafe tutorial seen from outside: a return at closeness level 11 starts it with the
// staff's dialog, the home screen leads by itself to the special menu's cafe button and into the
// cafe, the guided visit brings a baby, and once it is over every home button answers again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/app/CafeVisitScript.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

class CafeTutorialProgram : public ProgramWorld {
protected:
    // A level-10 hamster whose closeness has reached level 11's points (relation group 4),
    // back after two hours: too short a time for a penalty, so the level rises on the return.
    // Group 3's new-arrival pages were read on the way to level 10.
    void WriteLevelElevenReturn() {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        PP& pp = *G::pp();
        pp.set_closenessLevel(10);
        pp.set_closeness(1600);
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_03);
        SettingsSaves::set_LATESTTIMESTAMP(GameTime::now().AddHours(-2));
        SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(30));  // no advertisement on the way
        PlayerPrefsUtil::Save();
    }
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
};

TEST_F(CafeTutorialProgram, TheGuidedRoadEndsInTheCafeAndHomeAnswersAgain) {
    WriteLevelElevenReturn();
    const std::string shots = TempDir("shots");
    // The player closes the away-time report, reads group 4's five new-arrival pages, closes the staff's dialog, then
    // follows the road: the menu opens by itself and closes on the cafe button; the guided visit runs to its end and
    // home comes back. Then the eat button opens the food shop.
    std::string script =
        "waitfor Text_HamsterReport 900\nwait 5\ntap Button_ReportClose\nwaitfor Image_HomeTop 900\nwait 200\n";
    for (int i = 0; i < 5; ++i) script += "tap Button_ArrivalTextNext\nwait 10\n";
    script += "waitfor Image_TutorialWindow 900\nwait 25\n" + CafeVisitScript::Touch(10);  // "TID_cft_nowopen"
    script += "waitfor Button_Matching 600\ntap Button_Matching\nwait 150\n";
    script += CafeVisitScript::FromListToHome("", false) + "dump\n";
    script += "screenshot " + shots + "/home-after-cafe.png\n";
    script += "tap Button_Eat\nwaitfor Image_FoodShopSafeTop 300\nwait 30\n";
    script += "screenshot " + shots + "/food-shop.png\n";
    const ProgramResult r = RunScript(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << "no error box on the way:\n" << r.output;
    Keep(shots + "/home-after-cafe.png", "cafe-tutorial-home.png");
    Keep(shots + "/food-shop.png", "cafe-tutorial-food-shop.png");
    const auto shop = Load(shots + "/food-shop.png");
    ASSERT_NE(shop, nullptr);
    // The food list lies on cream: the shop is open, not the special menu over home.
    const engine::Color32 list = shop->GetPixel32(shop->width() / 2, shop->height() / 2);
    EXPECT_GT(list.r + list.g + list.b, 3 * 200);
    LoadSave();
    EXPECT_EQ(G::pp()->closenessLevel(), 11);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(true)) << "the guided visit is recorded done";
}

}  // namespace

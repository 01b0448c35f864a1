// The cafe visit seen from outside, running the program: the guided first visit from the
// special menu's cafe button (its dialogs closed by touches, the official partner chosen, the
// meeting, the match, the birth screen and the advertisement after it) ends with the baby in
// the cage and the visit saved; later visits with a baby in the family ask for the fee and
// warn of the baby. The pictures are kept in docs/pictures/cafe/.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/app/CafeVisitScript.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

class CafeVisitProgram : public ProgramWorld {
protected:
    // The prepared save at stored closeness level 12 with its points, 1,000 coins, the guided
    // visit due, tips off and the advertisement-free window over.
    void WriteSave() {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        PP& pp = *G::pp();
        int points = 0;
        while (points < PP::kClosenessMax && LogicUtil::CalcClosenessLevel(points) < 12) points += 10;
        pp.set_closeness(points);
        pp.set_closenessLevel(12);
        pp.set_coin(1000);
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(LogicUtil::GetRgroup_by_closenesspoint(points));
        SettingsSaves::set_TIPS_ENABLE(false);
        SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(-1));
        G::set_tutoadv_cafe_status(false);
        PlayerPrefsUtil::Save();
    }
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    void SetCoins(int coins) {
        LoadSave();
        G::pp()->set_coin(coins);
        PlayerPrefsUtil::Save();
    }
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_TEST_SOURCE_DIR) + "/../docs/pictures/cafe";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
        KeepPicture(shot, "cafe-" + name);
    }
    static std::string Touch(int waitAfter) { return CafeVisitScript::Touch(waitAfter); }
    static std::string ToCafe() {
        return "waitfor Image_HomeTop 900\nwait 120\ntap Button_Special\nwait 40\ntap Button_Matching\n";
    }
};

TEST_F(CafeVisitProgram, TheGuidedFirstVisitBringsABabyHomeForFree) {
    WriteSave();
    const std::string shots = TempDir("shots");
    std::string script = ToCafe();
    script += "wait 60\n" + Touch(150);  // "TID_cft_reenter", then the list and its first dialog
    script += CafeVisitScript::FromListToHome(shots, true);
    script += "screenshot " + shots + "/home-with-baby.png\ndump\n";
    const ProgramResult r = RunScript(Script(script), "--seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << "no error box on the way:\n" << r.output;
    for (const char* shot : {"first-meeting.png", "mating.png", "birth-page1.png", "home-with-baby.png"}) {
        ASSERT_NE(Load(shots + "/" + shot), nullptr) << shot;
        Keep(shots + "/" + shot, shot);
    }
    LoadSave();
    EXPECT_EQ(G::pp()->cur_koham_form(), KohamForm::baby);
    EXPECT_EQ(G::pp()->num_of_birth(), 1);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(true));
    EXPECT_EQ(G::pp()->coin(), 1000) << "the guided visit is free";
}

TEST_F(CafeVisitProgram, WithABabyInTheFamilyTheFeeIsAskedAndFiveHundredCoinsAreNotEnough) {
    WriteSave();
    const std::string shots = TempDir("shots");
    // The first visit leaves a baby and the status done; later visits are ordinary ones.
    LoadSave();
    G::pp()->set_cur_koham_form(KohamForm::baby);
    G::set_tutoadv_cafe_status(true);
    PlayerPrefsUtil::Save();
    const std::string enter = ToCafe() + "waitfor Image_CafeUseWindow 300\nwait 10\ntap Button_YES\n" +
                              "waitfor Button_YES 300\nwait 10\ntap Button_YES\n";
    SetCoins(500);
    std::string script = enter + "waitfor Button_WindowClose 300\nwait 5\n";
    script += "screenshot " + shots + "/coin-short.png\ntap Button_WindowClose\nwaitfor Image_HomeTop 300\nwait 30\n";
    ProgramResult r = RunScript(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Keep(shots + "/coin-short.png", "coin-short.png");
    LoadSave();
    EXPECT_EQ(G::pp()->coin(), 500);
    // 501: the list, the official partner, the first meeting; the fee is saved at once.
    SetCoins(501);
    script = enter + "waitfor Button_WindowClose 300\nwait 5\ntap Button_WindowClose\nwait 30\n";
    script += "tap button_FriendItem_0\nwaitfor Button_YES 300\nwait 10\ntap Button_YES\n";
    script += "waitfor Button_Cacdel 900\nwait 5\n";
    script += "screenshot " + shots + "/paid-first-meeting.png\nquit\n";
    r = RunScript(Script(script), "--seed 11");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Keep(shots + "/paid-first-meeting.png", "paid-first-meeting.png");
    LoadSave();
    EXPECT_EQ(G::pp()->coin(), 1);
}

}  // namespace

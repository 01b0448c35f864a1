// The adult ceremony seen from outside: a child eight days into its stage comes of age on the
// return home. Without a free sub-cage the child stays and the parent leaves with a gift; with one
// the parent keeps the main cage and the child moves into the sub-cage; or the ceremony is put
// off by a day. The pictures stay in the build folder (pictures/farewell); the save is read back
// after each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace {

// Each test writes a save through Prepare, lets Run play a script against it in the real program,
// then calls Reload and checks the model against what the program wrote. The roster given to
// Prepare decides which way the ceremony can go, and the script makes the player's choices.
// m_dataDir is what ties the two sides together: the test saves into it and the program gets it as
// its data folder. Prepare has to come before Run, because it also sets m_shots, which Script
// writes into the script text.
class FarewellProgram : public TestWorld {
protected:
    // Returns the path of a temporary copy of the named script, with each SHOTDIR replaced by
    // m_shots. The search starts again from the beginning after each replacement, so the loop ends
    // only while m_shots does not itself contain SHOTDIR.
    std::string Script(const std::string& name) {
        std::ifstream in(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + name);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR"))
            text.replace(at, 7, m_shots);
        const std::string path = TempDir("script") + "/run.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(path) << text;
        return path;
    }
    // The fixed seed goes to the program with each run; the paths stand in single quotes, so they
    // must not contain one.
    ProgramResult Run(const std::string& script) {
        return RunProgram(
            "", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + Script(script) + "'");
    }
    // The run changed the save on disk, while this process still holds the values from Prepare.
    // The table and the hub are dropped first, so that the checks after Load read what the program
    // wrote. References taken from G::pp() before this call must not be used after it.
    static void Reload() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    // A golden mother with a calico child eight days into its stage, in good health; the roster
    // as given.
    void Prepare(std::vector<SP::Item> roster) {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        PP& pp = *G::pp();
        const DateTime now = GameTime::now();
        pp.set_sex(Sex::FEMALE);
        pp.set_coin(300);
        pp.set_cur_koham_form(KohamForm::child);
        pp.set_cur_koham_date(now.AddDays(-12));
        // Eight days in the child stage, which itself began four days after the first date (12 -
        // 8).
        pp.set_cur_koham_childdate(now.AddDays(-8));
        pp.set_cur_koham_skin("ag_calico");
        pp.set_cur_koham_spous(
            LogicUtil::Make_spose_info(HAMSTERTYPE::ALBINO, Sex::MALE, now.AddDays(-100), "", "Taro"));
        pp.set_cur_koham_parent_male("Taro");
        pp.set_cur_koham_parent_female(PreparedSave::kName);
        pp.set_closeness(0);  // a good heart
        G::set_kohamu_event_status(false);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
        // The slot count follows the roster, so {Kept()} gives one slot that is taken and
        // {SP::Item{}} one slot that is free. The size must be read before the roster is moved
        // from on the next line.
        SettingsSaves::set_SUBCAGE_ITEMMAX(static_cast<int>(roster.size()));
        G::sp().m_itemlist = std::move(roster);
        // The roster is turned into its saved string before Save, so that the string goes out with
        // the rest.
        G::sp().createSaveString();
        PlayerPrefsUtil::Save();
        // Emptied so that a later check of the roster sees what was loaded from the save, not what
        // was set here.
        G::sp().m_itemlist.clear();
        m_shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/farewell";
        std::filesystem::create_directories(m_shots);
    }
    // Uses EXPECT, not ASSERT, so one run names every missing picture.
    void ExpectPictures(const std::vector<std::string>& names) {
        for (const std::string& n : names) EXPECT_NE(ReadPicture(m_shots + "/" + n), nullptr) << n;
    }
    static SP::Item Kept() {
        SP::Item item;
        item.inuse = true;
        item.uuid = "uuid-kuri";
        item.name = "Kuri";
        item.sex = Sex::MALE;
        item.hamtype = HAMSTERTYPE::KINKUMA;
        item.date = GameTime::now().AddDays(-40);
        return item;
    }
    // The roster hangs on the global G and would outlive the test, so it is emptied here even when
    // an ASSERT ended the test early.
    void TearDown() override {
        G::sp().m_itemlist.clear();
        TestWorld::TearDown();
    }

    std::string m_shots;
    // The name the scripts type for the child.
    static constexpr const char* kChildName = "Mochi";
};

}  // namespace

TEST_F(FarewellProgram, WithoutAFreeSubcageTheChildStaysAndTheParentLeaves) {
    Prepare({Kept()});
    const ProgramResult r = Run("farewell_departure.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPictures({"departure-page1.png", "departure-question.png", "departure-selection.png", "departure-confirm.png",
                    "departure-coins.png", "departure-sex-confirm.png", "departure-naming.png", "departure-home.png"});
    Reload();
    const PP& pp = *G::pp();
    EXPECT_EQ(pp.name(), kChildName);
    EXPECT_EQ(pp.sex(), Sex::MALE) << "the child in the mother's place, with the sex the script chose";
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::NONE);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    // The parent's gift comes on top of the 300 coins from Prepare: 100 to 1000 in whole hundreds,
    // so the total lies between 400 and 1300. The amount itself is left open.
    EXPECT_GE(pp.coin(), 400);
    EXPECT_LE(pp.coin(), 1300);
    EXPECT_EQ(pp.coin() % 100, 0);
    // Prepare saved this as false, so true shows that the run changed it.
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
}

TEST_F(FarewellProgram, WithAFreeSubcageTheChildMovesIntoIt) {
    Prepare({SP::Item{}});
    const ProgramResult r = Run("farewell_subcage.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPictures({"subcage-page1.png", "subcage-sex-confirm.png", "subcage-naming.png", "subcage-selection.png",
                    "subcage-explain-question.png", "subcage-explanation.png", "subcage-list.png", "subcage-home.png"});
    Reload();
    const PP& pp = *G::pp();
    EXPECT_EQ(pp.name(), PreparedSave::kName);
    EXPECT_EQ(pp.sex(), Sex::FEMALE) << "the mother keeps her own";
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    // No parent leaves here, so no gift is paid and the coins stay at the 300 from Prepare.
    EXPECT_EQ(pp.coin(), 300);
    // The sub-cage roster is kept as one string in the settings; Reload brings back the string and
    // this call parses it into items.
    G::sp().loadSaveString(SettingsSaves::SUBCALGEDATA().value_or(""));
    // ASSERT, because the slot is dereferenced on the next line.
    ASSERT_EQ(G::sp().Size(), 1);
    const SP::Item& slot = *G::sp().Get(0);
    EXPECT_TRUE(slot.inuse);
    EXPECT_EQ(slot.name, kChildName);
    EXPECT_EQ(slot.sex, Sex::MALE) << "the sex the script chose";
    // The calico child has no hamster type of its own; its look is carried by the skin checked
    // below.
    EXPECT_EQ(slot.hamtype, HAMSTERTYPE::NONE);
    EXPECT_EQ(slot.skin, "ag_calico");
    EXPECT_EQ(slot.parent_male, "Taro");
    EXPECT_EQ(slot.parent_female, PreparedSave::kName);
}

TEST_F(FarewellProgram, TheCeremonyIsPutOffByADay) {
    Prepare({Kept()});
    // The program takes its own time somewhere during the run. Reading the clock before and after
    // brackets it, so the stored date must lie between before + 1 day and after + 1 day, however
    // long the run takes.
    const DateTime before = GameTime::now();
    const ProgramResult r = Run("farewell_postpone.txt");
    const DateTime after = GameTime::now();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPictures({"postpone-advice.png", "postpone-message.png", "postpone-home.png"});
    Reload();
    const PP& pp = *G::pp();
    EXPECT_TRUE(pp.cur_koham_adultceremony_postphone());
    const DateTime date = SettingsSaves::ADULTCELEMONY_POSTONE_DATE();
    EXPECT_GE(date, before.AddDays(1));
    EXPECT_LE(date, after.AddDays(1));
    // Putting off leaves the rest as it was: still a child, no ceremony counted, no coins paid.
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 0);
    EXPECT_EQ(pp.coin(), 300);
}

// The friend list and the kept hamsters' window seen from outside: a lock set from the special
// menu's friend list, a kept hamster passed to a new owner and one moved into the main cage. The
// pictures stay in the build folder (pictures/friend, pictures/subcage_transfer); the save is
// read back after each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace {

// The tests prepare a save in this process, run the program on it with a script, and read the
// result back through Reload. Script fills in the picture folder and returns a path, which Run
// passes on together with m_dataDir, the data folder both sides share. The friend list and the
// sub-cage roster need a step of their own after Reload: FriendList::Load for the one,
// loadSaveString for the other. The two sub-cage tests start from the same save, made by
// OneKeptPanda, and differ in the script and in what becomes of the slot.
class FriendSubcageProgram : public TestWorld {
protected:
    // Each SHOTDIR becomes the given folder. The search begins again at the start of the text each
    // time, so the folder's path must not contain that word.
    std::string Script(const std::string& name, const std::string& shots) {
        std::ifstream in(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + name);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR"))
            text.replace(at, 7, shots);
        const std::string path = TempDir("script") + "/run.txt";
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before its path is handed on.
        std::ofstream(path) << text;
        return path;
    }
    static std::string Shots(const std::string& folder) {
        const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/" + folder;
        std::filesystem::create_directories(shots);
        return shots;
    }
    // Takes the path that Script returned, not the name of a script.
    ProgramResult Run(const std::string& script) {
        return RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'");
    }
    // Forgets the values this process set before the run, then loads the program's save. Without
    // the two resets the checks could meet the test's own values. Anything still needed from the
    // old G::pp() must be copied beforehand.
    static void Reload() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    // The prepared save with one kept panda of 30 days; the main hamster is the prepared golden.
    static void OneKeptPanda(int coins) {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        PP& pp = *G::pp();
        pp.set_coin(coins);
        pp.set_closeness(0);  // a good heart
        SP::Item kept;
        kept.inuse = true;
        kept.uuid = "uuid-Momo";
        kept.name = "Momo";
        kept.sex = Sex::FEMALE;
        kept.parent_male = "Taro";
        kept.hamtype = HAMSTERTYPE::PANDA;
        kept.date = GameTime::now().AddDays(-30);
        // One item and a slot maximum of one: the roster is full, so passing the panda on or
        // moving it out shows directly in slot 0.
        G::sp().m_itemlist = {kept};
        SettingsSaves::set_SUBCAGE_ITEMMAX(1);
        // Must come before Save, which writes out the string made here.
        G::sp().createSaveString();
        PlayerPrefsUtil::Save();
        // Empties the roster in memory, so that later checks depend on loadSaveString.
        G::sp().m_itemlist.clear();
    }
    // Sampled pixels of the two pictures that differ clearly.
    static int Differing(const engine::Texture& a, const engine::Texture& b) {
        // Looks at every eighth pixel in both directions, within the area the two pictures share.
        // A sample counts when its three channel differences add up to more than 60: 20 + 20 + 20
        // does not count, 21 + 20 + 20 does. Small shifts in shade are passed over this way.
        int n = 0;
        for (int y = 0; y < a.height() && y < b.height(); y += 8)
            for (int x = 0; x < a.width() && x < b.width(); x += 8) {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        return n;
    }
};

// The dates are fixed, so they do not depend on the day of the run.
FriendList::Item Friend(const std::string& name, Sex sex, HAMSTERTYPE type, bool locked) {
    FriendList::Item f;
    f.name = name;
    f.sex = sex;
    f.type = type;
    f.date = DateTime(2025, 4, 1, 0, 0, 0, DateTimeKind::Utc);
    f.registdate = DateTime(2026, 3, 7, 0, 0, 0, DateTimeKind::Utc);
    f.locked = locked;
    return f;
}

}  // namespace

TEST_F(FriendSubcageProgram, ALockSetInTheFriendListIsSaved) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    // The second friend is locked from the start and the third is not. Both must come back
    // unchanged, which shows that the script's tap reached the first row and no other.
    G::friend_list = std::vector<FriendList::Item>{Friend("Azuki", Sex::FEMALE, HAMSTERTYPE::PANDA, false),
                                                   Friend("Kuro", Sex::MALE, HAMSTERTYPE::KINKUMA, true),
                                                   Friend("Sora", Sex::FEMALE, HAMSTERTYPE::ALBINO, false)};
    FriendList::Save();
    // Dropped once it is saved, so the list checked at the end has to come from FriendList::Load.
    G::friend_list.reset();
    const std::string shots = Shots("friend");
    const ProgramResult r = Run(Script("friend_list.txt", shots));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto list = ReadPicture(shots + "/friend-list.png");
    const auto locked = ReadPicture(shots + "/friend-locked.png");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(locked, nullptr);
    // The lock of the first row is drawn in full now: the pictures differ there and little else.
    const int differing = Differing(*list, *locked);
    EXPECT_GT(differing, 0) << "the lock did not change";
    EXPECT_LT(differing, list->width() * list->height() / 64 / 50) << "more than the lock changed";

    Reload();
    FriendList::Load();
    // The list is optional and was reset above; the ASSERTs on its presence and size guard the
    // indexing below.
    ASSERT_TRUE(G::friend_list);
    ASSERT_EQ(G::friend_list->size(), 3u);
    EXPECT_TRUE((*G::friend_list)[0].locked);
    EXPECT_TRUE((*G::friend_list)[1].locked);
    EXPECT_FALSE((*G::friend_list)[2].locked);
}

TEST_F(FriendSubcageProgram, AKeptHamsterPassedToANewOwnerPaysAndFreesItsSlot) {
    OneKeptPanda(100);
    const std::string shots = Shots("subcage_transfer");
    const ProgramResult r = Run(Script("subcage_pass.txt", shots));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(ReadPicture(shots + "/subcage-window.png"), nullptr);
    EXPECT_NE(ReadPicture(shots + "/subcage-paid.png"), nullptr);

    Reload();
    // OneKeptPanda started with 100 coins, so the rest is the payment: 100 to 1000 in whole
    // hundreds. A balance of 800, for example, means 700 were paid.
    const int paid = G::pp()->coin() - 100;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 1000);
    EXPECT_EQ(paid % 100, 0);
    G::sp().loadSaveString(SettingsSaves::SUBCALGEDATA().value_or(""));
    // The slot itself remains when its hamster goes; it is just no longer in use, so the size
    // stays 1.
    ASSERT_EQ(G::sp().Size(), 1);
    EXPECT_FALSE(G::sp().Get(0)->inuse);
    // The hamster in the main cage is not touched by the passing on.
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::GOLDEN);
    // The global roster was filled by loadSaveString and is emptied again for the tests that
    // follow.
    G::sp().m_itemlist.clear();
}

TEST_F(FriendSubcageProgram, AKeptHamsterMovedIntoTheMainCageIsTheHamsterAtHome) {
    OneKeptPanda(100);
    // Ad-free days: home shows the hamster, not the interstitial's notice.
    SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(30));
    // OneKeptPanda has already saved, so the new limit needs a save of its own to reach the
    // program.
    PlayerPrefsUtil::Save();
    // Copied before the run, because after Reload G::pp() gives the panda's name.
    const std::string mainName = G::pp()->name();
    const std::string shots = Shots("subcage_transfer");
    const ProgramResult r = Run(Script("subcage_move.txt", shots));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(ReadPicture(shots + "/subcage-before-home.png"), nullptr);
    ASSERT_NE(ReadPicture(shots + "/subcage-moved-home.png"), nullptr);
    // Home's header names the hamster moved in.
    EXPECT_NE(r.output.find("Momo"), std::string::npos);

    Reload();
    EXPECT_EQ(G::pp()->name(), "Momo");
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::PANDA);
    // A move is neither paid for nor rewarded.
    EXPECT_EQ(G::pp()->coin(), 100);
    G::sp().loadSaveString(SettingsSaves::SUBCALGEDATA().value_or(""));
    ASSERT_EQ(G::sp().Size(), 1);
    // The two hamsters change places: the slot is still in use and now holds the golden from the
    // main cage, under its old name.
    EXPECT_TRUE(G::sp().Get(0)->inuse);
    EXPECT_EQ(G::sp().Get(0)->name, mainName);
    EXPECT_EQ(G::sp().Get(0)->hamtype, HAMSTERTYPE::GOLDEN);
    G::sp().m_itemlist.clear();
}

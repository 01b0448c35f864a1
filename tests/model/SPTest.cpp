// The sub-cage roster: its text, loading, growing, sorting, registering, swapping with the live
// hamster and the cloud-backup steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/Base64Util.h"
#include "util/DateTime.h"
#include "tests/support/Numbered.h"

namespace {

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Every text field is built from the name, so a swapped field or a wrong slot shows up as a
// mismatch.
SP::Item Kept(const std::string& name, const DateTime& date) {
    SP::Item item;
    item.inuse = true;
    item.uuid = "uuid-" + name;
    item.name = name;
    item.sex = Sex::MALE;
    item.parent_male = "dad-" + name;
    item.parent_female = "mum-" + name;
    item.hamtype = HAMSTERTYPE::KINKUMA;
    item.skin = "skin-" + name;
    item.date = date;
    // Three days and five seconds are 259205 seconds, the number the roster text is expected to
    // show.
    item.totaldays = TimeSpan(3, 0, 0, 5);
    return item;
}

// A roster text of `count` sections; the sections listed in `inUse` keep a hamster.
std::string RosterText(int count, const std::vector<int>& inUse) {
    std::vector<SP::Item> slots(static_cast<std::size_t>(count));
    // The remainder keeps the day within January: slot 110 gives 1 + 26, the 27th. Each index must
    // be below count, since the access is not checked.
    for (int i : inUse) slots[static_cast<std::size_t>(i)] = Kept(Numbered("h", i), Utc(2021, 1, 1 + i % 28));
    return SP::MakeIni(slots);
}

// The setting holds the roster text in Base64, so expected values go through the same encoding.
std::string Stored(const std::string& roster) { return Base64Util::Encode(roster).value(); }

// m_pp plays the live hamster and m_sp is the roster under test. m_sp is separate from G::sp(),
// the roster that PlayerPrefsUtil::Load fills.
class SPTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The stored settings must not carry over from another test: one test here expects that no
        // roster text has ever been stored.
        PlayerPrefsUtil::ResetTable();
        PP::current = &m_pp;
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    void TearDown() override {
        // PP::current points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : m_errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    PP m_pp;
    SP m_sp;
    std::vector<std::string> m_errors;
};

TEST_F(SPTest, ANewRosterHasNoSlotsAndResetFollowsTheSetting) {
    EXPECT_EQ(m_sp.Size(), 0);
    // Get answers null for an index outside 0 to Size() - 1, so on a roster without slots even
    // index 0 is refused.
    EXPECT_EQ(m_sp.Get(0), nullptr);
    SettingsSaves::set_SUBCAGE_ITEMMAX(4);
    m_sp.Reset();
    EXPECT_EQ(m_sp.Size(), 4);
    EXPECT_EQ(m_sp.usingSize(), 0);
    EXPECT_EQ(m_sp.notusingSize(), 4);
    EXPECT_EQ(m_sp.Get(-1), nullptr);
    EXPECT_EQ(m_sp.Get(4), nullptr);
    ASSERT_NE(m_sp.Get(3), nullptr);
    // A damaged count must not make a roster past the limit.
    SettingsSaves::set_SUBCAGE_ITEMMAX(1000000);
    m_sp.Reset();
    EXPECT_EQ(m_sp.Size(), SP::kMaxSlots);
}

TEST_F(SPTest, TheRosterTextIsWrittenLineByLine) {
    SP::Item empty;
    const std::vector<SP::Item> slots{Kept("Mochi", Utc(2021, 5, 1, 13, 4, 59)), empty};
    // Each slot gets a section numbered by its index, and an unused slot still writes all its
    // fields with their defaults. Only totaldays is a plain number of seconds; the date is written
    // without a time zone.
    EXPECT_EQ(SP::MakeIni(slots),
              "[item_0]\ninuse=1\nuuid=uuid-Mochi\nname=Mochi\nsex=1\nparent_male=dad-Mochi\n"
              "parent_female=mum-Mochi\nhamtype=KINKUMA\nskin=skin-Mochi\ndate=2021-05-01 13:04:59\n"
              "totaldays=259205\n"
              "[item_1]\ninuse=0\nuuid=\nname=\nsex=0\nparent_male=\nparent_female=\nhamtype=GOLDEN\nskin=\n"
              "date=0001-01-01 00:00:00\ntotaldays=0\n");
    EXPECT_EQ(SP::MakeIni({}), "");
}

TEST_F(SPTest, TheRosterTextReadsBackEveryField) {
    SP::Item djan = Kept("Kinako", Utc(2020, 2, 29, 23, 59, 1));
    djan.sex = Sex::FEMALE;
    djan.hamtype = HAMSTERTYPE::DJAN_CHARA;
    const std::vector<SP::Item> written{SP::Item{}, Kept("Mochi", Utc(2021, 5, 1, 13, 4, 59)), djan};
    // The target starts full of stale hamsters, so a field the reader fails to overwrite is
    // noticed. It also needs its three slots beforehand, because MakeItemList fills the slots it
    // is given and adds none.
    std::vector<SP::Item> read(3, Kept("stale", Utc(2000, 1, 1)));
    ASSERT_TRUE(SP::MakeItemList(SP::MakeIni(written), read));
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].inuse, written[i].inuse);
        EXPECT_EQ(read[i].uuid, written[i].uuid);
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].parent_male, written[i].parent_male);
        EXPECT_EQ(read[i].parent_female, written[i].parent_female);
        EXPECT_EQ(read[i].hamtype, written[i].hamtype);
        EXPECT_EQ(read[i].skin, written[i].skin);
        EXPECT_EQ(read[i].date, written[i].date);
        EXPECT_EQ(read[i].totaldays, written[i].totaldays);
    }
    // Sex is checked outside the loop because slot 0 is written with the default value, which does
    // not read back as itself.
    EXPECT_EQ(read[1].sex, Sex::MALE);
    EXPECT_EQ(read[2].sex, Sex::FEMALE);
    // The text names no time zone, so it is the reader that has to mark the date as UTC.
    EXPECT_EQ(read[1].date.Kind(), DateTimeKind::Utc);
}

TEST_F(SPTest, SexIsWrittenAsMaleOrNotAndReadsBackMaleOrFemale) {
    struct Case {
        Sex written;
        const char* line;
        Sex read;
    };
    // Only MALE is written as 1. Sex::none shares the 0 with FEMALE and therefore comes back as
    // FEMALE, so it does not survive a save.
    for (const Case& c : {Case{Sex::none, "sex=0\n", Sex::FEMALE}, Case{Sex::MALE, "sex=1\n", Sex::MALE},
                          Case{Sex::FEMALE, "sex=0\n", Sex::FEMALE}}) {
        SCOPED_TRACE(static_cast<int>(c.written));
        SP::Item item = Kept("x", Utc(2021, 1, 1));
        item.sex = c.written;
        const std::string text = SP::MakeIni({item});
        EXPECT_NE(text.find(c.line), std::string::npos);
        std::vector<SP::Item> read(1);
        ASSERT_TRUE(SP::MakeItemList(text, read));
        EXPECT_EQ(read[0].sex, c.read);
    }
}

TEST_F(SPTest, UnreadableFieldsTakeTheirFallbacks) {
    const std::string text =
        "[item_0]\ninuse=yes\nname=A\nsex=2\nhamtype=PURPLE\ndate=2021-03-04 05:06:07\ntotaldays=many\n"
        "[item_1]\ninuse=1\nuuid=u1\nname=B\nskin=s1\ndate=the day after\ntotaldays=77\n"
        "[item_5]\ninuse=1\nname=beyond\n";
    // With two slots given, the section for slot 5 has nowhere to go and is ignored without making
    // the call fail.
    std::vector<SP::Item> read(2);
    ASSERT_TRUE(SP::MakeItemList(text, read));
    // Each bad field falls back on its own: "yes" is not 1, so the slot is unused, an unknown
    // breed becomes GOLDEN, and an unreadable age becomes one second. The call still succeeds.
    EXPECT_FALSE(read[0].inuse);
    EXPECT_EQ(read[0].sex, Sex::FEMALE);
    EXPECT_EQ(read[0].hamtype, HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(read[0].uuid, "");
    EXPECT_EQ(read[0].totaldays, TimeSpan(0, 0, 1));
    // The fields before an unreadable date are kept; the date and the age are not set.
    EXPECT_TRUE(read[1].inuse);
    EXPECT_EQ(read[1].name, "B");
    EXPECT_EQ(read[1].skin, "s1");
    EXPECT_EQ(read[1].date, DateTime::MinValue());
    EXPECT_EQ(read[1].totaldays, TimeSpan::Zero());
    // The digit after the marker is the slot index, which tells a reader of the log which section
    // had the bad date.
    EXPECT_TRUE(Logged("{8610FA6D-AE0C-42AC-A19C-35C968C408F9}1 : "));
}

// Each cause of refusal logs a marker of its own, and a refused text leaves the given slots as
// they were.
TEST_F(SPTest, MakeItemListRefusesNoSlotsAndUnreadableText) {
    std::vector<SP::Item> none;
    EXPECT_FALSE(SP::MakeItemList(RosterText(1, {0}), none));
    EXPECT_TRUE(none.empty());

    // This hamster is the witness: its name is compared at the end to show that neither refused
    // text touched the list.
    std::vector<SP::Item> one{Kept("keep", Utc(2021, 1, 1))};
    EXPECT_FALSE(SP::MakeItemList("", one));
    EXPECT_TRUE(Logged("{33648600-F48C-45DD-8190-FF249C5809C8}"));
    // A section that occurs twice is a text the INI reader cannot take.
    EXPECT_FALSE(SP::MakeItemList("[item_0]\ninuse=1\n[item_0]\ninuse=0\n", one));
    EXPECT_TRUE(Logged("{B6C13020-34EF-405E-BD21-3395A9C5F52D}"));
    EXPECT_EQ(one[0].name, "keep");
}

TEST_F(SPTest, ALineBreakInANameCannotForgeASlot) {
    // Written raw, this name would open a section of its own in the middle of slot 0. MakeIni
    // turns each line break into a blank, so the name stays on one line and slot 1 remains unused.
    SP::Item item = Kept("Mo\n[item_1]\ninuse=1\nname=forged", Utc(2021, 1, 1));
    std::vector<SP::Item> read(2);
    ASSERT_TRUE(SP::MakeItemList(SP::MakeIni({item, SP::Item{}}), read));
    EXPECT_EQ(read[0].name, "Mo [item_1] inuse=1 name=forged");
    EXPECT_FALSE(read[1].inuse);
}

TEST_F(SPTest, AOneLineBlockMarkNameSurvivesTheStoreASaveAndALoad) {
    // A typed line break is flattened on purpose (it could forge a slot), so only one-line names.
    for (const std::string name : {"@@@", "@@@@", "a@@@"}) {
        SCOPED_TRACE(name);
        SettingsSaves::set_SUBCAGE_ITEMMAX(1);
        m_sp.m_itemlist = {Kept(name, Utc(2021, 1, 1))};
        m_sp.PlayerPrefsSave();
        // Both the key table and m_sp are emptied, so the name can only come back through the
        // stored save.
        PlayerPrefsUtil::ResetTable();
        m_sp.m_itemlist.clear();
        PlayerPrefsUtil::Load();  // the roster is read from the loaded key table
        // Load fills the global roster, not the fixture's m_sp, so the result is read from there.
        ASSERT_EQ(G::sp().m_itemlist.size(), 1u);
        EXPECT_TRUE(G::sp().m_itemlist[0].inuse);
        EXPECT_EQ(G::sp().m_itemlist[0].name, name);
    }
}

// Loading sizes the roster to SUBCAGE_ITEMMAX, but never below the highest slot that keeps a
// hamster (at most the limit).
TEST_F(SPTest, LoadingPadsOrCutsToTheSettingButKeepsEveryHamster) {
    struct Case {
        const char* what;
        int itemMax;
        int sections;
        std::vector<int> inUse;
        int size;
        int itemMaxAfter;
    };
    // The size is the larger of the setting and the last kept index plus one, capped at 100. With
    // a setting of 3 and hamsters in slots 1 and 4, the roster gets 5 slots and the setting rises
    // to 5. In the last case slot 99 gives 100, and the hamster in slot 110 is lost.
    const std::vector<Case> cases{
        {"cut: extra sections are empty", 3, 5, {0, 2}, 3, 3},
        {"padded", 4, 2, {0, 1}, 4, 4},
        {"widened to the last kept hamster", 3, 5, {1, 4}, 5, 5},
        {"widened at most to the limit", 2, 120, {99, 110}, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsSaves::set_SUBCAGE_ITEMMAX(c.itemMax);
        m_sp.loadSaveString(Stored(RosterText(c.sections, c.inUse)));
        EXPECT_EQ(m_sp.Size(), c.size);
        EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), c.itemMaxAfter);
        for (int i : c.inUse) {
            // A hamster stored beyond the limit has no slot to check.
            if (i >= c.size) continue;
            ASSERT_NE(m_sp.Get(i), nullptr);
            EXPECT_TRUE(m_sp.Get(i)->inuse);
            EXPECT_EQ(m_sp.Get(i)->name, Numbered("h", i));
        }
        // The expected number leaves out hamsters beyond the limit: in the last case one of the
        // two remains.
        EXPECT_EQ(m_sp.usingSize(),
                  static_cast<int>(std::count_if(c.inUse.begin(), c.inUse.end(), [&](int i) { return i < c.size; })));
    }
}

TEST_F(SPTest, LoadingEmptyOrUnreadableTextLeavesEmptySlots) {
    SettingsSaves::set_SUBCAGE_ITEMMAX(2);
    // This hamster has to disappear: loading replaces the roster even when the text is empty or
    // unreadable.
    m_sp.m_itemlist = {Kept("old", Utc(2021, 1, 1))};
    m_sp.loadSaveString("");
    EXPECT_EQ(m_sp.Size(), 2);
    EXPECT_EQ(m_sp.usingSize(), 0);
    m_sp.loadSaveString("%%% not base64 %%%");
    EXPECT_EQ(m_sp.Size(), 2);
    EXPECT_EQ(m_sp.usingSize(), 0);
    EXPECT_TRUE(Logged("{E50322E3-97AF-4B5E-B588-D0D5D16299A1}"));
}

TEST_F(SPTest, LoadSaveStringReadsTheStoreAndWritesItBack) {
    SettingsSaves::set_SUBCAGE_ITEMMAX(1);
    SettingsSaves::set_SUBCALGEDATA(Stored(RosterText(3, {2})));
    // saveCount is a running total, so the tests compare it with its value before the call and not
    // with a fixed number.
    const int saves = PlayerPrefsUtil::saveCount();
    m_sp.LoadSaveString();
    // The setting asks for one slot, but the hamster in slot 2 needs three. The widened size is
    // then written back to the setting.
    EXPECT_EQ(m_sp.Size(), 3);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 3);

    // An empty roster is stored as empty text.
    m_sp.m_itemlist.clear();
    m_sp.createSaveString();
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), "");
}

TEST_F(SPTest, IncreaseCagesGrowsUpToTheLimitAndRefusesToShrink) {
    SettingsSaves::set_SUBCAGE_ITEMMAX(99);
    m_sp.Reset();
    m_sp.Get(5)->inuse = true;
    // A request beyond the limit is cut to 100 and not refused, and the existing slots keep their
    // contents.
    m_sp.IncreaseCages(150);
    EXPECT_EQ(m_sp.Size(), 100);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 100);
    EXPECT_TRUE(m_sp.Get(5)->inuse);

    SettingsSaves::set_SUBCAGE_ITEMMAX(3);
    m_sp.Reset();
    m_sp.Get(0)->name = "stays";
    const int saves = PlayerPrefsUtil::saveCount();
    // Asking for the current size counts as refused too: it logs an error and changes nothing.
    m_sp.IncreaseCages(3);
    EXPECT_TRUE(Logged("{686770DD-9613-4A23-B931-475FF487A593}"));
    EXPECT_EQ(m_sp.Size(), 3);
    EXPECT_EQ(m_sp.Get(0)->name, "stays");
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 3);
    m_sp.IncreaseCages(4);
    EXPECT_EQ(m_sp.Size(), 4);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 4);
    // Growing updates the roster and the setting but does not save, so a caller that needs the
    // change on disk has to save itself.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
}

TEST_F(SPTest, SortingPutsKeptHamstersFirstByDate) {
    // Unused slots carry the lowest possible date, so sorting by date alone would put them first.
    // The order has to look at inuse before the date.
    m_sp.m_itemlist = {SP::Item{}, Kept("late", Utc(2021, 5, 1)), SP::Item{}, Kept("early", Utc(2020, 1, 1))};
    m_sp.SortByTotalDates();
    ASSERT_EQ(m_sp.Size(), 4);
    EXPECT_EQ(m_sp.Get(0)->name, "early");
    EXPECT_EQ(m_sp.Get(1)->name, "late");
    EXPECT_FALSE(m_sp.Get(2)->inuse);
    EXPECT_FALSE(m_sp.Get(3)->inuse);
}

TEST_F(SPTest, RegisterFillsTheFirstFreeSlotAndSaves) {
    m_sp.m_itemlist = {Kept("a", Utc(2021, 1, 1)), SP::Item{}, SP::Item{}};
    SP::Item child = Kept("child", Utc(2022, 2, 2));
    // The child arrives marked as unused, which shows that Register itself marks the slot as
    // taken.
    child.inuse = false;
    const int saves = PlayerPrefsUtil::saveCount();
    EXPECT_TRUE(m_sp.Register(child));
    EXPECT_TRUE(m_sp.Get(1)->inuse);
    EXPECT_EQ(m_sp.Get(1)->name, "child");
    EXPECT_FALSE(m_sp.Get(2)->inuse);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));
}

TEST_F(SPTest, RegisterOnAFullRosterWritesNothing) {
    m_sp.m_itemlist = {Kept("a", Utc(2021, 1, 1))};
    const int saves = PlayerPrefsUtil::saveCount();
    EXPECT_FALSE(m_sp.Register(Kept("b", Utc(2021, 1, 2))));
    EXPECT_EQ(m_sp.Get(0)->name, "a");
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
    // The text was never written at all, which differs from an empty text, the form a roster
    // without slots is stored in.
    EXPECT_FALSE(SettingsSaves::SUBCALGEDATA().has_value());
}

// The exchange moves who the hamster is: id, name, sex, parents, breed, skin and date. Progress
// such as closeness and coins stays with the live record.
TEST_F(SPTest, ExcahngeSwapsOnlyTheIdentity) {
    m_pp.set_uuid("live-uuid");
    m_pp.set_name("Live");
    m_pp.set_sex(Sex::FEMALE);
    m_pp.set_parent_male("live-dad");
    m_pp.set_parent_female("live-mum");
    m_pp.set_ham_type(HAMSTERTYPE::PANDA);
    m_pp.set_ham_skin("live-skin");
    m_pp.set_date(Utc(2020, 6, 1, 8, 0, 0));
    m_pp.set_closeness(1234);
    m_pp.set_coin(55);
    // The hamster sits in slot 1, behind an unused slot, so an exchange that ignored its index
    // would be noticed.
    m_sp.m_itemlist = {SP::Item{}, Kept("Kept", Utc(2021, 5, 1, 9, 30, 0))};

    EXPECT_TRUE(m_sp.Excahnge(1));
    EXPECT_EQ(m_pp.uuid(), "uuid-Kept");
    EXPECT_EQ(m_pp.name(), "Kept");
    EXPECT_EQ(m_pp.sex(), Sex::MALE);
    EXPECT_EQ(m_pp.parent_male(), "dad-Kept");
    EXPECT_EQ(m_pp.parent_female(), "mum-Kept");
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::KINKUMA);
    EXPECT_EQ(m_pp.ham_skin(), "skin-Kept");
    EXPECT_EQ(m_pp.date(), Utc(2021, 5, 1, 9, 30, 0));
    EXPECT_EQ(m_pp.closeness(), 1234);
    EXPECT_EQ(m_pp.coin(), 55);

    const SP::Item& slot = *m_sp.Get(1);
    EXPECT_TRUE(slot.inuse);
    EXPECT_EQ(slot.uuid, "live-uuid");
    EXPECT_EQ(slot.name, "Live");
    EXPECT_EQ(slot.sex, Sex::FEMALE);
    EXPECT_EQ(slot.parent_male, "live-dad");
    EXPECT_EQ(slot.parent_female, "live-mum");
    EXPECT_EQ(slot.hamtype, HAMSTERTYPE::PANDA);
    EXPECT_EQ(slot.skin, "live-skin");
    EXPECT_EQ(slot.date, Utc(2020, 6, 1, 8, 0, 0));
    // The kept hamster's age of three days and five seconds must not stick to the one that moves
    // in, so the slot's age is cleared.
    EXPECT_EQ(slot.totaldays, TimeSpan::Zero());
    EXPECT_FALSE(m_sp.Get(0)->inuse);
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));
}

TEST_F(SPTest, ExcahngeOutsideTheRosterChangesNothing) {
    m_pp.set_name("Live");
    m_sp.m_itemlist = {Kept("Kept", Utc(2021, 5, 1))};
    const int saves = PlayerPrefsUtil::saveCount();
    // The indexes cover below the range, exactly one past the end of this single-slot roster, and
    // far outside. None of them may cause a save either.
    for (int index : {-1, 1, 100}) EXPECT_FALSE(m_sp.Excahnge(index));
    EXPECT_EQ(m_pp.name(), "Live");
    EXPECT_EQ(m_sp.Get(0)->name, "Kept");
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
}

TEST_F(SPTest, BackupStoresEachAgeAndRestoreDoesNotCountTheGap) {
    const DateTime now = Utc(2022, 3, 10, 12, 0, 0);
    DateTime::SetNowOverride(now);
    m_sp.m_itemlist = {Kept("a", Utc(2022, 3, 1, 12, 0, 0)), SP::Item{}};
    m_sp.CloudSave_BackupWork();
    DateTime::SetNowOverride(std::nullopt);
    // From 1 March to 10 March, both at noon, is nine days. The slot without a hamster gets one
    // second instead of an age counted from the lowest date.
    EXPECT_EQ(m_sp.Get(0)->totaldays, TimeSpan(9, 0, 0, 0));
    EXPECT_EQ(m_sp.Get(1)->totaldays, TimeSpan(0, 0, 1));
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));

    // Ten days passed between backup and restore, so the date moves from 1 to 11 March. Shifting
    // the date by the gap keeps the age as it was at the backup. The lowest date means "not set"
    // and must stay put.
    m_sp.CloudSave_RestoreWork(TimeSpan(10, 0, 0, 0));
    EXPECT_EQ(m_sp.Get(0)->date, Utc(2022, 3, 11, 12, 0, 0));
    EXPECT_EQ(m_sp.Get(1)->date, DateTime::MinValue());
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));

    // A span past the calendar's end holds the date at its end instead of failing.
    m_sp.CloudSave_RestoreWork(TimeSpan::MaxValue());
    EXPECT_EQ(m_sp.Get(0)->date, DateTime::MaxValue());
}

TEST_F(SPTest, RestoreOfAStoredRecordSkipsDatesNotSet) {
    // This slot is in use but has no date, which shows that the date itself decides the skipping
    // and not the inuse flag.
    SP::Item unset = Kept("unset", DateTime::MinValue());
    std::vector<SP::Item> list{Kept("a", Utc(2022, 1, 1)), unset, SP::Item{}};
    SP::CloudSave_RestoreWork_for_PPListItem(list, TimeSpan(10, 0, 0, 0));
    EXPECT_EQ(list[0].date, Utc(2022, 1, 11));
    EXPECT_EQ(list[1].date, DateTime::MinValue());
    EXPECT_EQ(list[2].date, DateTime::MinValue());
}

TEST_F(SPTest, DebugCommandsGrowCutAndFill) {
    SettingsSaves::set_SUBCAGE_ITEMMAX(2);
    m_sp.Reset();
    m_sp.create_empty_items(5);
    EXPECT_EQ(m_sp.Size(), 5);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 5);

    // The live animal's type decides which breeds the dummies are drawn from, so the breed range
    // checked below depends on this line.
    m_pp.set_animal_type(AnimalType::JUNGARIAN);
    m_sp.create_dummy_items(3);
    EXPECT_EQ(m_sp.usingSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const SP::Item& item = *m_sp.Get(i);
        // The names vary, so only their shape is checked: "jan" followed by five more characters.
        EXPECT_EQ(item.name.rfind("jan", 0), 0u);
        EXPECT_EQ(item.name.size(), 8u);
        EXPECT_GE(static_cast<int>(item.hamtype), static_cast<int>(HAMSTERTYPE::DJAN_NORMAL));
        EXPECT_LE(static_cast<int>(item.hamtype), static_cast<int>(HAMSTERTYPE::DJAN_CHARA));
    }
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), Stored(SP::MakeIni(m_sp.m_itemlist)));

    // The stored text is taken before the cut, so the last check can show that cutting writes
    // nothing.
    const auto stored = SettingsSaves::SUBCALGEDATA();
    const std::string kept = m_sp.Get(2)->name;
    // One slot is asked for, but three hold hamsters, so three remain. Unlike growing, the cut
    // leaves the setting alone, here at 5.
    m_sp.create_empty_items(1);
    // A cut keeps every hamster: only the empty slots go.
    EXPECT_EQ(m_sp.Size(), 3);
    EXPECT_EQ(m_sp.usingSize(), 3);
    EXPECT_EQ(m_sp.Get(2)->name, kept);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 5);
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), stored);
}

TEST_F(SPTest, DebugCutRemovesTheLastEmptySlotsFirst) {
    SettingsSaves::set_SUBCAGE_ITEMMAX(6);
    m_sp.Reset();
    m_pp.set_animal_type(AnimalType::HAMSTER);
    m_sp.create_dummy_items(2);
    // Slots 0 and 1 in use; the hamster of slot 1 moves to slot 3, leaving empty slots between.
    std::swap(m_sp.m_itemlist[1], m_sp.m_itemlist[3]);
    // The names are copied, because a cut may move or remove the items they were read from.
    const std::string first = m_sp.Get(0)->name, moved = m_sp.Get(3)->name;
    // Of six slots, 0 and 3 are in use. Cutting to four drops slots 4 and 5, so the second hamster
    // keeps its index.
    m_sp.create_empty_items(4);
    ASSERT_EQ(m_sp.Size(), 4);
    EXPECT_EQ(m_sp.Get(0)->name, first);
    EXPECT_EQ(m_sp.Get(3)->name, moved) << "the empty slots after the last hamster went first";
    // Asking for none drops the two empty slots in between as well. The second hamster therefore
    // moves from index 3 to 1, so an index held across a cut may no longer fit.
    m_sp.create_empty_items(0);
    ASSERT_EQ(m_sp.Size(), 2);
    EXPECT_EQ(m_sp.Get(0)->name, first);
    EXPECT_EQ(m_sp.Get(1)->name, moved);
}

}  // namespace

/*
 * Checks the static PPList functions that swap the live pet, held in PP::current and several
 * globals, with one record per animal type in G::pplist. ExchangePP copies the live state into the
 * current type's entry, then restores the wanted type or starts it afresh. The records travel as
 * Base64 text under PPLIST_0 and PPLIST_1: CreateSaveData and the save hook write them, and
 * LoadSaveData rebuilds the list. All this state is process-wide, so the fixtures point
 * PP::current at a member of their own and clear the globals in TearDown. Later groups cover the
 * whole record, the save hook and the start of a new game, which runs over several frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/Base64Util.h"
#include "util/IniUtil.h"

// The light fixture: no engine world, just a hamster named Mochi in play as the live pet. Tests
// that compare against "Mochi" or expect HAMSTER to be the live type rely on these starting
// values.
class PPListExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // The static functions reach the pet through this pointer, so they work on m_pp. TearDown
        // sets it to null because m_pp dies with the fixture and the next test has another one.
        PP::current = &m_pp;
        m_pp.set_animal_type(AnimalType::HAMSTER);
        m_pp.set_name("Mochi");
        G::set_play_mode(PlayMode::PLAY);
    }
    void TearDown() override {
        PP::current = nullptr;
        G::pplist.reset();
        PlayerPrefsUtil::ResetTable();
    }
    PP m_pp;
};

TEST_F(PPListExchange, GetItemByAnimalType) {
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), nullptr);  // no list
    auto golden = std::make_shared<PPList::Item>();
    // The position in the list is the type's index: entry 0 belongs to HAMSTER and entry 1 to
    // JUNGARIAN. A null entry means that no record is stored for that type.
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), golden);
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
    EXPECT_EQ(PPList::GetItem(AnimalType::none), nullptr);
    // A value outside the enum must give null as well, and must not be used as an index into two
    // entries.
    EXPECT_EQ(PPList::GetItem(static_cast<AnimalType>(7)), nullptr);
    // This calls the vector constructor taking a count and a value, so the list has one entry.
    // JUNGARIAN's index 1 then lies past the end and has to be refused by a size check.
    G::pplist.emplace(1, golden);
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);  // no such entry
}

TEST_F(PPListExchange, NoneOrTheLiveTypeChangesNothingButSaves) {
    // Read before the calls because only the difference counts; the total depends on what ran
    // earlier.
    const int saves = PlayerPrefsUtil::saveCount();
    // HAMSTER is already live from SetUp, and 9 names no type. Each of the three calls returns
    // false but still saves once, which gives the expected saves + 3.
    for (AnimalType t : {AnimalType::none, AnimalType::HAMSTER, static_cast<AnimalType>(9)}) {
        EXPECT_FALSE(PPList::ExchangePP(t));
    }
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 3);
    // A refused exchange of this kind must not even create the list.
    EXPECT_FALSE(G::pplist.has_value());
    EXPECT_EQ(m_pp.name(), "Mochi");
}

TEST_F(PPListExchange, ChangingToANewTypeStoresTheLiveOneAndStartsAfresh) {
    // No list exists yet, so the exchange has to create both entries, store Mochi in entry 0 and
    // then reset the live pet, in that order. Resetting first would store a blank hamster.
    EXPECT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    ASSERT_TRUE(G::pplist.has_value());
    ASSERT_EQ(G::pplist->size(), 2u);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(golden);
    EXPECT_EQ(golden->animalType, AnimalType::HAMSTER);
    EXPECT_EQ(golden->playMode, PlayMode::PLAY);
    EXPECT_EQ(golden->name, "Mochi");
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    // A fresh live pet is named "-none-", whereas a record text without a name reads as "none".
    // The two defaults are different strings.
    EXPECT_EQ(m_pp.name(), "-none-");
}

// Having a record is not enough for it to be restored: its playMode must be past TUTORIAL. Here
// the stored name Kinako is dropped and the live pet gets the fresh name.
TEST_F(PPListExchange, ATypeStillInItsTutorialIsStartedAfresh) {
    auto djan = std::make_shared<PPList::Item>();
    djan->animalType = AnimalType::JUNGARIAN;
    djan->name = "Kinako";  // playMode TUTORIAL
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    EXPECT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.name(), "-none-");
}

TEST_F(PPListExchange, AMalformedListStopsTheExchange) {
    // This makes three null entries. A list of any length but two is rejected before the live pet
    // is touched, so type and name stay as they were.
    G::pplist.emplace(3);
    EXPECT_FALSE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
}

TEST_F(PPListExchange, ALiveTypeWithoutARecordStopsTheExchange) {
    // The type none has no entry to be stored in. Going on would lose the live pet, so the
    // exchange must return false and leave it unchanged.
    m_pp.set_animal_type(AnimalType::none);
    EXPECT_FALSE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::none);
    EXPECT_EQ(m_pp.name(), "Mochi");
    // The list was made on the way, and stays empty.
    ASSERT_TRUE(G::pplist.has_value());
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), nullptr);
}

TEST_F(PPListExchange, RecordsRoundTripThroughTheKeyTable) {
    // animalType is not set here, yet HAMSTER is expected after the load.
    auto golden = std::make_shared<PPList::Item>();
    golden->playMode = PlayMode::PLAY;
    golden->name = "Mochi";
    golden->ham_type = HAMSTERTYPE::NONE;
    golden->ham_skin = "sp_t0004";
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    PPList::CreateSaveData();
    // A null entry leaves an absent or empty text, and value_or accepts either. Loading must turn
    // it back into a null entry, which the last check confirms.
    EXPECT_EQ(SettingsSaves::PPLIST_1().value_or(""), "");
    // The list in memory is dropped so that the values below can only come from the key table.
    G::pplist.reset();

    PPList::LoadSaveData();
    ASSERT_TRUE(G::pplist.has_value());
    const auto read = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->animalType, AnimalType::HAMSTER);
    EXPECT_EQ(read->playMode, PlayMode::PLAY);
    EXPECT_EQ(read->name, "Mochi");
    EXPECT_EQ(read->ham_type, HAMSTERTYPE::NONE);
    EXPECT_EQ(read->ham_skin, "sp_t0004");
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
}

TEST_F(PPListExchange, MissingAndUnknownFieldsReadAsTheirDefaults) {
    EXPECT_EQ(PPList::makeItem(""), nullptr);
    // PLAYING is close to a mode name but is not one, so the mode falls back to TUTORIAL. The
    // valid fields beside it must still be read.
    const auto item = PPList::makeItem("playMode=PLAYING\nham_type=DJAN_BLUE\nanimalType=JUNGARIAN\n");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->playMode, PlayMode::TUTORIAL);
    EXPECT_EQ(item->ham_type, HAMSTERTYPE::DJAN_BLUE);
    EXPECT_EQ(item->animalType, AnimalType::JUNGARIAN);
    EXPECT_EQ(item->name, "none");
    EXPECT_EQ(item->ham_skin, "");
}

TEST_F(PPListExchange, ChangingBackRestoresTheStoredHamster) {
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    m_pp.set_name("Kinako");
    // The play mode is live state too. The jungarian is stored as being in play, and the hamster's
    // own PLAY has to come back from its record after the exchange.
    G::set_play_mode(PlayMode::PLAY);
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::HAMSTER));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    // Both records reached the key table.
    G::pplist.reset();
    PPList::LoadSaveData();
    ASSERT_TRUE(PPList::GetItem(AnimalType::JUNGARIAN));
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN)->name, "Kinako");
}

// --- The whole record, with an engine so that saves reach the stored copies.

namespace {

DateTime Utc(int y, int mo, int d, int h = 0) { return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Utc); }

// Every field but the name is fixed, so friends made here differ by name only, and a list can be
// checked by its names.
FriendList::Item Friend(const std::string& name) {
    FriendList::Item f;
    f.type = HAMSTERTYPE::GOLDEN;
    f.sex = Sex::FEMALE;
    f.name = name;
    f.date = Utc(2024, 2, 3, 4);
    f.registdate = Utc(2024, 6, 7, 8);
    return f;
}

// Makes an occupied slot with a uuid derived from the name. A default SP::Item stands for a free
// slot, with inuse false.
SP::Item Kept(const std::string& name, const DateTime& date) {
    SP::Item slot;
    slot.inuse = true;
    slot.uuid = "uuid-" + name;
    slot.name = name;
    slot.sex = Sex::MALE;
    slot.hamtype = HAMSTERTYPE::PANDA;
    slot.date = date;
    return slot;
}

// Gives an empty vector both for a missing list and for an empty one. A test that needs to tell
// these apart must look at G::friend_list itself.
std::vector<std::string> FriendNames() {
    std::vector<std::string> out;
    if (G::friend_list)
        for (const auto& f : *G::friend_list) out.push_back(f.name);
    return out;
}

}  // namespace

// The fixture for tests of the full record. It runs inside TestWorld, freezes the clock and clears
// each global that makes up a pet's state, since a leftover friend list or slot would be stored
// with the next test's pet.
class PPListRecords : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        // With the clock fixed at m_now, dates that default to the present and spans measured up
        // to it can be compared exactly.
        DateTime::SetNowOverride(m_now);
        PP::current = &m_pp;
    }
    void TearDown() override {
        PP::current = nullptr;
        G::pplist.reset();
        G::friend_list.reset();
        // Ten is also the friend limit that a freshly started pet receives.
        G::friend_list_max = 10;
        G::sp().m_itemlist.clear();
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // A golden hamster in play with its own friends, roster, albums, toilets and cage.
    void GoldenInPlay() {
        m_pp.set_animal_type(AnimalType::HAMSTER);
        G::set_play_mode(PlayMode::PLAY);
        m_pp.set_name("Mochi");
        m_pp.set_sex(Sex::FEMALE);
        m_pp.set_ham_type(HAMSTERTYPE::PANDA);
        m_pp.set_date(Utc(2023, 5, 6));
        // Closeness goes up to 1200 and back to 800 so that the best value and the current one
        // differ. With equal values, a mix-up of the two fields would go unnoticed.
        m_pp.set_closeness(1200);  // best 1200
        m_pp.set_closeness(800);
        m_pp.set_toiletnum(4);
        // Coins and hunger are no part of a pet's record. They stay with the player through an
        // exchange, unlike the values set around them.
        m_pp.set_coin(4321);
        m_pp.set_hunger(7.5f);
        // These settings live in the key table and not in PP, but they still belong to the pet, so
        // an exchange has to store and replace them too.
        SettingsSaves::set_TOILETSINPOS(std::vector<int>{3, 9, 12, 40});
        SettingsSaves::set_LATESTTIMESTAMP(Utc(2024, 9, 1, 9));
        SettingsSaves::set_EVENTGETLISTINI(std::string("golden-album"));
        SettingsSaves::set_CAGENAME(std::string("c"));
        G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), Friend("Kuro")};
        G::friend_list_max = 20;
        SettingsSaves::set_SUBCAGE_ITEMMAX(2);
        // One occupied slot and one free slot, matching the maximum of 2. Both positions must be
        // stored, the free one included.
        G::sp().m_itemlist = {Kept("Sora", Utc(2022, 1, 1)), SP::Item{}};
    }
    // The key table as a later run finds it: everything in memory is gone, then it is loaded.
    void Restart() {
        // Saving has to come first, because the save hook writes the stored records from
        // G::pplist, which is cleared next. Load then refills both m_pp and the list from the
        // saved text.
        PlayerPrefsUtil::Save();
        PlayerPrefsUtil::ResetTable();
        G::pplist.reset();
        G::friend_list.reset();
        G::friend_list_max = 10;
        G::sp().m_itemlist.clear();
        PlayerPrefsUtil::Load();
    }

    const DateTime m_now = Utc(2024, 10, 1, 12);
    PP m_pp;
};

TEST_F(PPListRecords, ANewTypeStoresTheGoldenHamsterAndStartsFreshWhileTheWalletStays) {
    GoldenInPlay();
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));

    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(golden);
    EXPECT_EQ(golden->name, "Mochi");
    EXPECT_EQ(golden->playMode, PlayMode::PLAY);
    // The current 800 and the best 1200 are stored as separate fields.
    EXPECT_EQ(golden->closeness, 800);
    EXPECT_EQ(golden->CLOSENESS_BEST, 1200);
    ASSERT_EQ(golden->friend_list.size(), 2u);
    EXPECT_EQ(golden->friend_list[1].name, "Kuro");
    EXPECT_EQ(golden->friend_max, 20);
    ASSERT_EQ(golden->subcage_list.size(), 2u);
    EXPECT_EQ(golden->subcage_list[0].name, "Sora");
    EXPECT_EQ(golden->subcage_max, 2);
    EXPECT_EQ(golden->eventlistini, "golden-album");
    EXPECT_EQ(golden->toiletnum, 4);
    EXPECT_EQ(golden->TOILETSINPOS, (std::vector<int>{3, 9, 12, 40}));
    EXPECT_EQ(golden->LATESTTIMESTAMP, Utc(2024, 9, 1, 9));
    EXPECT_EQ(golden->CAGENAME, "c");

    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(m_pp.name(), "-none-");
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    // A fresh pet has a friend list that is present but empty, so code that follows may add to it
    // without creating it.
    ASSERT_TRUE(G::friend_list.has_value());
    EXPECT_TRUE(G::friend_list->empty());
    EXPECT_EQ(G::friend_list_max, 10);
    // A fresh roster has one free slot rather than none, and the stored maximum of 1 agrees with
    // it.
    EXPECT_EQ(G::sp().Size(), 1);
    EXPECT_EQ(G::sp().usingSize(), 0);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 1);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 0);
    EXPECT_EQ(SettingsSaves::EVENTGETLISTINI().value_or(""), "");
    EXPECT_EQ(m_pp.coin(), 4321);
    EXPECT_EQ(m_pp.hunger(), 7.5f);

    // The stored text of the golden hamster carries its own stamp, best closeness and toilets.
    const auto text = Base64Util::Decode(SettingsSaves::PPLIST_0());
    ASSERT_TRUE(text);
    const auto stored = PPList::makeItem(*text);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->LATESTTIMESTAMP, Utc(2024, 9, 1, 9));
    EXPECT_EQ(stored->CLOSENESS_BEST, 1200);
    EXPECT_EQ(stored->TOILETSINPOS, (std::vector<int>{3, 9, 12, 40}));
}

TEST_F(PPListRecords, ChangingBackRestoresEverythingAndARestartKeepsTheGoldenFriends) {
    GoldenInPlay();
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    // The djungarian is raised a while and gets further than the golden hamster.
    G::set_play_mode(PlayMode::PLAY);
    m_pp.set_name("Kinako");
    // Sets the shared best closeness to 5000, above the hamster's 1200, so that a restore which
    // merely kept the larger value would show.
    m_pp.set_closeness(5000);
    m_pp.set_toiletnum(1);
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{7});
    SettingsSaves::set_CAGENAME(std::string("b"));
    // This relies on the exchange having left an empty list behind; without one the dereference
    // would be invalid.
    G::friend_list->push_back(Friend("Djan friend"));

    ASSERT_TRUE(PPList::ExchangePP(AnimalType::HAMSTER));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(m_pp.sex(), Sex::FEMALE);
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::PANDA);
    EXPECT_EQ(m_pp.closeness(), 800);
    // A restore must overwrite the best closeness, even downwards, as it belongs to the pet and
    // not to the player.
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 1200);  // lower than the djungarian's 5000
    EXPECT_EQ(FriendNames(), (std::vector<std::string>{"Azuki", "Kuro"}));
    EXPECT_EQ(G::friend_list_max, 20);
    ASSERT_EQ(G::sp().Size(), 2);
    EXPECT_EQ(G::sp().Get(0)->name, "Sora");
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 2);
    EXPECT_EQ(m_pp.toiletnum(), 4);
    EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::vector<int>{3, 9, 12, 40}));
    // The stored cage name "c" has to take effect as the live cage id, not just come back as text.
    EXPECT_EQ(G::cage_id(), CageID::c);
    EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), Utc(2024, 9, 1, 9));
    EXPECT_EQ(SettingsSaves::EVENTGETLISTINI().value_or(""), "golden-album");
    EXPECT_EQ(m_pp.coin(), 4321);

    // The restart shows that the key table agrees with memory. The hamster comes back as the live
    // pet, while the jungarian's state can be seen only through its record.
    Restart();
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(FriendNames(), (std::vector<std::string>{"Azuki", "Kuro"}));
    const auto djungarian = PPList::GetItem(AnimalType::JUNGARIAN);
    ASSERT_TRUE(djungarian);
    EXPECT_EQ(djungarian->name, "Kinako");
    EXPECT_EQ(djungarian->CLOSENESS_BEST, 5000);
    ASSERT_EQ(djungarian->friend_list.size(), 1u);
    EXPECT_EQ(djungarian->friend_list[0].name, "Djan friend");
}

// The restored maximum is max(SUBCAGE_ITEMMAX, number of slots). For example, 0 with 3 slots gives
// 3, so no stored slot falls outside the limit, and 5 with 2 slots gives 5. The roster itself
// keeps its stored length and is not padded to the maximum.
TEST_F(PPListRecords, TheRestoredSlotCountIsTheLargerOfTheSettingAndTheSlots) {
    struct Case {
        int itemmax;
        int slots;
        int want;
    };
    for (const Case c : {Case{0, 3, 3}, Case{5, 2, 5}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.itemmax);
        // The pass before left the jungarian live, and an exchange to the live type does nothing.
        // Making the hamster live again lets every pass do a real exchange.
        GoldenInPlay();
        auto djan = std::make_shared<PPList::Item>();
        djan->animalType = AnimalType::JUNGARIAN;
        djan->playMode = PlayMode::PLAY;
        djan->SUBCAGE_ITEMMAX = c.itemmax;
        djan->subcage_list = std::vector<SP::Item>(static_cast<std::size_t>(c.slots));
        // Slot 0 is filled without a check, so each case needs at least one slot.
        djan->subcage_list[0] = Kept("Ume", Utc(2021, 1, 1));
        G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
        ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
        EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), c.want);
        EXPECT_EQ(G::sp().Size(), c.slots);
        EXPECT_EQ(G::sp().Get(0)->name, "Ume");
    }
}

TEST_F(PPListRecords, GivingClosenessToTheStoredTypeChangesOnlyItsRecord) {
    GoldenInPlay();
    auto djan = std::make_shared<PPList::Item>();
    djan->closeness = 100;
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});

    PPList::GiveCloseness(AnimalType::JUNGARIAN, 50);
    EXPECT_EQ(m_pp.closeness(), 800);
    // 100 + 50 = 150 in the shared record, while the live hamster stays at 800.
    EXPECT_EQ(djan->closeness, 150);

    // The live type goes through the record's limits; a stored one only stops at the int range.
    PPList::GiveCloseness(AnimalType::HAMSTER, INT_MAX);
    // 800 + INT_MAX does not fit in an int, so the amount has to be limited without a wrapped sum.
    EXPECT_EQ(m_pp.closeness(), PP::kClosenessMax);
    // Only 10 remain below the limit and 50 are added, so the result stops at INT_MAX. The
    // mirrored case below goes 40 past INT_MIN and stops there.
    djan->closeness = INT_MAX - 10;
    PPList::GiveCloseness(AnimalType::JUNGARIAN, 50);
    EXPECT_EQ(djan->closeness, INT_MAX);
    djan->closeness = INT_MIN + 10;
    PPList::GiveCloseness(AnimalType::JUNGARIAN, -50);
    EXPECT_EQ(djan->closeness, INT_MIN);
}

TEST_F(PPListRecords, TheTimeAwayOfEachType) {
    GoldenInPlay();
    // The live type is measured from the LATESTTIMESTAMP setting, a stored type from the stamp in
    // its own record. Here it is 12:00 minus 07:00, five hours.
    SettingsSaves::set_LATESTTIMESTAMP(m_now.AddHours(-5));
    EXPECT_EQ(PPList::GetLeaveSpan(AnimalType::HAMSTER), TimeSpan(5, 0, 0));
    EXPECT_EQ(PPList::GetLeaveSpan(AnimalType::JUNGARIAN), TimeSpan::Zero());  // no record

    auto djan = std::make_shared<PPList::Item>();
    djan->LATESTTIMESTAMP = m_now.AddDays(-2);
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    EXPECT_EQ(PPList::GetLeaveSpan(AnimalType::JUNGARIAN), TimeSpan::Zero());  // in its tutorial
    // The same two-day-old stamp counts only once the record is in play; in its tutorial a type
    // has no time away.
    djan->playMode = PlayMode::PLAY;
    EXPECT_EQ(PPList::GetLeaveSpan(AnimalType::JUNGARIAN), TimeSpan(2, 0, 0, 0));
    EXPECT_EQ(PPList::GetLeaveSpan(AnimalType::none), TimeSpan::Zero());
}

TEST_F(PPListRecords, TheRecordOfTheTypeBehindTheCageAndWhetherOneIsInPlay) {
    GoldenInPlay();
    EXPECT_EQ(PPList::GetBehindCageItem(), nullptr);
    // The live hamster is in play, yet the answer is false: only the records in the list are
    // looked at, not G::play_mode().
    EXPECT_FALSE(PPList::HasPlayModeInWhich());
    auto golden = std::make_shared<PPList::Item>();
    auto djan = std::make_shared<PPList::Item>();
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, djan});
    // The type behind the cage is the one that is not live. When the live type changes further
    // down, the answer switches to the other entry with no change to the list.
    EXPECT_EQ(PPList::GetBehindCageItem(), djan);
    EXPECT_FALSE(PPList::HasPlayModeInWhich());
    golden->playMode = PlayMode::PLAY;
    EXPECT_TRUE(PPList::HasPlayModeInWhich());
    m_pp.set_animal_type(AnimalType::JUNGARIAN);
    EXPECT_EQ(PPList::GetBehindCageItem(), golden);
}

TEST_F(PPListRecords, EveryFieldRoundTripsThroughTheRecordText) {
    // The values avoid known defaults such as name "none", cage "a", mode TUTORIAL and group_03,
    // so a field that is never written or read cannot pass by chance. A new field in the record
    // needs a line here and one in the comparisons below.
    PPList::Item item;
    item.animalType = AnimalType::JUNGARIAN;
    item.playMode = PlayMode::PLAY;
    // In this literal the \\n is a backslash followed by the letter n, not a line break, and it
    // has to come back as those two characters.
    item.name = "A name that is long enough to be written as a block, with\\na break";
    item.sex = Sex::FEMALE;
    item.uuid = "0f0e0d0c-0000-4000-8000-000000000001";
    item.ham_type = HAMSTERTYPE::DJAN_CHOCO;
    item.ham_skin = "sp_t0003";
    item.parent_male = "Papa";
    item.parent_female = "Mama";
    item.date = Utc(2022, 2, 2, 2);
    item.closeness = -300;
    item.closenessLevel = 7;
    item.eventlistini = "e1";
    item.eventlistini_child = "e2";
    item.eventlistini_family = "e3";
    item.friend_list = {Friend("F1"), Friend("F2"), Friend("F3")};
    item.friend_max = 30;
    // The free slot comes first to show that positions are kept: occupied slots must not move up
    // when the list is written.
    item.subcage_list = {SP::Item{}, Kept("S1", Utc(2020, 4, 4))};
    item.subcage_max = 2;
    item.SUBCAGE_ITEMMAX = 4;
    item.LATESTTIMESTAMP = Utc(2024, 3, 3, 3);
    item.cur_koham_name = "Baby";
    item.cur_koham_sex = Sex::FEMALE;
    item.cur_koham_date = Utc(2024, 1, 1);
    item.cur_koham_childdate = Utc(2024, 2, 1);
    item.cur_koham_skin = "ks";
    item.latest_koham_skin = "lks";
    item.cur_koham_form = KohamForm::doping_child;
    // The last part is not a number, so this value has to be carried as plain text and not parsed
    // into a list of integers.
    item.cur_koham_spous = "1,2,3,x";
    item.cur_koham_parent_male = "KP";
    item.cur_koham_parent_female = "KM";
    item.TUTORIAL_ADV_CAFE_STATUS_INT = 2;
    item.KOHAMU_EVENT_STATUS_INT = 1;
    item.num_of_birth = 3;
    item.num_of_adult_ceremony = 2;
    item.toiletnum = 5;
    item.TOILETSINPOS = std::vector<int>{1, 2, 3};
    item.CAGENAME = "b";
    item.TOKITOMERU_ADDDAYS = 6;
    item.CUR_ADULTCELEMONY_POSTPHONE = true;
    item.ADULTCELEMONY_POSTONE_DATE = Utc(2024, 4, 4);
    item.LATEST_NEW_ARRIVAL_EVENT_GROUP = GAD::RGroup::group_07;
    item.CLOSENESS_BEST = 9000;

    const std::string text = PPList::makeIni(item);
    // Fixes the written form as well as the round trip: booleans are spelled True with a capital,
    // and enums are written by name.
    EXPECT_NE(text.find("CUR_ADULTCELEMONY_POSTPHONE=True\n"), std::string::npos);
    EXPECT_NE(text.find("sex=FEMALE\n"), std::string::npos);
    const auto read = PPList::makeItem(text);
    ASSERT_TRUE(read);
    const PPList::Item& r = *read;
    EXPECT_EQ(r.animalType, item.animalType);
    EXPECT_EQ(r.playMode, item.playMode);
    EXPECT_EQ(r.name, item.name);
    EXPECT_EQ(r.sex, item.sex);
    EXPECT_EQ(r.uuid, item.uuid);
    EXPECT_EQ(r.ham_type, item.ham_type);
    EXPECT_EQ(r.ham_skin, item.ham_skin);
    EXPECT_EQ(r.parent_male, item.parent_male);
    EXPECT_EQ(r.parent_female, item.parent_female);
    EXPECT_EQ(r.date, item.date);
    EXPECT_EQ(r.closeness, item.closeness);
    EXPECT_EQ(r.closenessLevel, item.closenessLevel);
    EXPECT_EQ(r.eventlistini, item.eventlistini);
    EXPECT_EQ(r.eventlistini_child, item.eventlistini_child);
    EXPECT_EQ(r.eventlistini_family, item.eventlistini_family);
    EXPECT_EQ(r.friend_list, item.friend_list);
    EXPECT_EQ(r.friend_max, item.friend_max);
    ASSERT_EQ(r.subcage_list.size(), 2u);
    EXPECT_FALSE(r.subcage_list[0].inuse);
    EXPECT_EQ(r.subcage_list[1].name, "S1");
    EXPECT_EQ(r.subcage_list[1].date, Utc(2020, 4, 4));
    EXPECT_EQ(r.subcage_max, item.subcage_max);
    EXPECT_EQ(r.SUBCAGE_ITEMMAX, item.SUBCAGE_ITEMMAX);
    EXPECT_EQ(r.LATESTTIMESTAMP, item.LATESTTIMESTAMP);
    EXPECT_EQ(r.cur_koham_name, item.cur_koham_name);
    EXPECT_EQ(r.cur_koham_sex, item.cur_koham_sex);
    EXPECT_EQ(r.cur_koham_date, item.cur_koham_date);
    EXPECT_EQ(r.cur_koham_childdate, item.cur_koham_childdate);
    EXPECT_EQ(r.cur_koham_skin, item.cur_koham_skin);
    EXPECT_EQ(r.latest_koham_skin, item.latest_koham_skin);
    EXPECT_EQ(r.cur_koham_form, item.cur_koham_form);
    EXPECT_EQ(r.cur_koham_spous, item.cur_koham_spous);
    EXPECT_EQ(r.cur_koham_parent_male, item.cur_koham_parent_male);
    EXPECT_EQ(r.cur_koham_parent_female, item.cur_koham_parent_female);
    EXPECT_EQ(r.TUTORIAL_ADV_CAFE_STATUS_INT, item.TUTORIAL_ADV_CAFE_STATUS_INT);
    EXPECT_EQ(r.KOHAMU_EVENT_STATUS_INT, item.KOHAMU_EVENT_STATUS_INT);
    EXPECT_EQ(r.num_of_birth, item.num_of_birth);
    EXPECT_EQ(r.num_of_adult_ceremony, item.num_of_adult_ceremony);
    EXPECT_EQ(r.toiletnum, item.toiletnum);
    EXPECT_EQ(r.TOILETSINPOS, item.TOILETSINPOS);
    EXPECT_EQ(r.CAGENAME, item.CAGENAME);
    EXPECT_EQ(r.TOKITOMERU_ADDDAYS, item.TOKITOMERU_ADDDAYS);
    EXPECT_EQ(r.CUR_ADULTCELEMONY_POSTPHONE, item.CUR_ADULTCELEMONY_POSTPHONE);
    EXPECT_EQ(r.ADULTCELEMONY_POSTONE_DATE, item.ADULTCELEMONY_POSTONE_DATE);
    EXPECT_EQ(r.LATEST_NEW_ARRIVAL_EVENT_GROUP, item.LATEST_NEW_ARRIVAL_EVENT_GROUP);
    EXPECT_EQ(r.CLOSENESS_BEST, item.CLOSENESS_BEST);
}

TEST_F(PPListRecords, MissingOrUnreadableValuesTakeTheirMissingKeyValues) {
    const auto friends = Base64Util::Encode(FriendList::MakeIni(std::vector<FriendList::Item>{Friend("A"), Friend("B")}));
    // Each value fails in its own way. 12x is not read as 12 but gives 0, the bad date gives the
    // present time, yes is not true, and %%% is not Base64. The sex in small letters, however, is
    // accepted as MALE. One bad field must not discard the others.
    const auto r = PPList::makeItem("closeness=12x\ndate=not a date\nsex=male\nCUR_ADULTCELEMONY_POSTPHONE=yes\n"
                                    "subcage_list=%%%\nfriend_list=" + *friends + "\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->closeness, 0);
    EXPECT_EQ(r->date, m_now);
    EXPECT_EQ(r->LATESTTIMESTAMP, m_now);
    EXPECT_EQ(r->ADULTCELEMONY_POSTONE_DATE, m_now);
    EXPECT_EQ(r->sex, Sex::MALE);
    EXPECT_FALSE(r->CUR_ADULTCELEMONY_POSTPHONE);
    // A record without a uuid is given a new one in the usual form of 32 digits and 4 hyphens.
    EXPECT_EQ(r->uuid.size(), 36u);
    // An unreadable roster becomes a single free slot, the same shape a fresh pet has, and the
    // maximum follows it.
    ASSERT_EQ(r->subcage_list.size(), 1u);
    EXPECT_FALSE(r->subcage_list[0].inuse);
    EXPECT_EQ(r->subcage_max, 1);
    EXPECT_EQ(r->friend_list.size(), 2u);
    EXPECT_EQ(r->friend_max, 2);  // the number of friends read
    EXPECT_EQ(r->CAGENAME, "a");
    EXPECT_EQ(r->LATEST_NEW_ARRIVAL_EVENT_GROUP, GAD::RGroup::group_03);
    // A missing toilet list stays unset, which is different from a list that is present and empty.
    EXPECT_EQ(r->TOILETSINPOS, std::nullopt);
    EXPECT_EQ(r->cur_koham_form, KohamForm::none);
    // A text the reader cannot take is no record.
    EXPECT_EQ(PPList::makeItem("name=a\nname=b\n"), nullptr);
}

TEST_F(PPListRecords, ATypedNameThatWouldBreakTheTextSurvivesByteForByte) {
    // A line of @@@ marks the edge of a block in this format, so names holding it, alone or padded
    // with spaces, could end the block early. The fourth name carries a line that looks like a
    // field, and 100%41 would turn into 100A if percent codes were decoded without having been
    // escaped first.
    for (const std::string name : {"@@@", " @@@", "@@@ ", "first\n@@@\nplayMode=TUTORIAL", "two  \nlines\r", "100%41",
                                   "\xE3\x80\x80\xE3\x81\xAF\xE3\x80\x80"}) {
        SCOPED_TRACE(name);
        PPList::Item item;
        // PLAY is chosen because the fourth name contains playMode=TUTORIAL: if that line leaked
        // out of the name, the mode would change. The closeness of 77 likewise shows that fields
        // near the name stay intact.
        item.playMode = PlayMode::PLAY;
        item.name = name;
        item.cur_koham_name = name;
        item.closeness = 77;
        std::string text;
        ASSERT_NO_THROW(text = PPList::makeIni(item));
        const auto read = PPList::makeItem(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, name);
        EXPECT_EQ(read->cur_koham_name, name);
        EXPECT_EQ(read->playMode, PlayMode::PLAY);
        EXPECT_EQ(read->closeness, 77);
    }
}

// The name passes through two layers of text here: the key table for the live pet, and the record
// inside it as Base64. Both have to keep it unchanged.
TEST_F(PPListRecords, BlockMarkNamesSurviveASaveAQuitAndALoadInTheKeyTableAndTheRecords) {
    for (const std::string name : {"@@@", " @@@", "@@@ ", "line\n@@@\nline"}) {
        SCOPED_TRACE(name);
        GoldenInPlay();
        m_pp.set_name(name);
        ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
        m_pp.set_name(name + " too");  // the djungarian, live in its tutorial
        Restart();
        // The golden hamster in play is resumed from its record; the djungarian went to its own.
        EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
        EXPECT_EQ(m_pp.name(), name);
        const auto djungarian = PPList::GetItem(AnimalType::JUNGARIAN);
        ASSERT_TRUE(djungarian);
        EXPECT_EQ(djungarian->name, name + " too");
        // Clears the table and the list so that the next name does not start with the records of
        // this one.
        PlayerPrefsUtil::ResetTable();
        G::pplist.reset();
    }
}

// Escaping is applied only where the text needs it. A lone percent sign does not, so the line is
// written plainly and no escaped= entry appears. The line break before name= in the search keeps
// cur_koham_name= from matching.
TEST_F(PPListRecords, ANameTheTextHoldsIsWrittenAsBeforeAndNoListIsAdded) {
    PPList::Item item;
    item.name = "Hamu 100%";
    const std::string text = PPList::makeIni(item);
    EXPECT_NE(text.find("\nname=Hamu 100%\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("escaped="), std::string::npos) << text;
}

TEST_F(PPListRecords, ARecordWhoseFriendListHasAKeyTwiceReadsWithoutFriends) {
    PPList::Item golden;
    golden.playMode = PlayMode::PLAY;
    golden.name = "Mochi";
    // Starts from a valid record and swaps out one field, so the repeated key inside the friend
    // list is the only thing wrong with it.
    IniTable t = IniUtil::CreateHashtable(PPList::makeIni(golden)).value();
    t["friend_list"] = Base64Util::Encode("item_0=1\nitem_0=2\n").value();
    const std::string text = IniUtil::MakeOutput(t, "\n");
    std::shared_ptr<PPList::Item> read;
    ASSERT_NO_THROW(read = PPList::makeItem(text));
    // A repeated key in the record text itself makes makeItem return null, but within the nested
    // friend list it costs only the friends. The pet must still load.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Mochi");
    EXPECT_TRUE(read->friend_list.empty());

    SettingsSaves::set_PPLIST_0(Base64Util::Encode(text).value());
    // The empty text stands for a type without a record. The list still gets two entries, which
    // matters because an exchange refuses any other length.
    SettingsSaves::set_PPLIST_1(std::string());
    ASSERT_NO_THROW(PPList::LoadSaveData());
    ASSERT_TRUE(G::pplist.has_value());
    ASSERT_EQ(G::pplist->size(), 2u);
    ASSERT_TRUE((*G::pplist)[0]);
    EXPECT_EQ((*G::pplist)[0]->name, "Mochi");
}

TEST_F(PPListRecords, AFriendWhoseNameEndsInABlockMarkLineIsExchangedAndKept) {
    GoldenInPlay();
    // A list that reads, though the name field runs on to the block mark line.
    const auto read = FriendList::ParseIni(std::string("item_0=@@@\n0,1,0,0,0,skin,abc\n@@@,x\n@@@\n"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    ASSERT_EQ((*read)[0].name, "abc\n@@@");
    G::friend_list = *read;

    bool changed = false;
    // Writing such a name back must not throw. An exception halfway through would leave the
    // exchange with some of the state swapped and the rest not.
    ASSERT_NO_THROW(changed = PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_TRUE(changed);
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    // The steps after the friend list ran: both records and the roster are in the key table.
    const auto golden = PPList::makeItem(Base64Util::Decode(SettingsSaves::PPLIST_0()).value_or(""));
    ASSERT_TRUE(golden);
    ASSERT_EQ(golden->friend_list.size(), 1u);
    EXPECT_EQ(golden->friend_list[0].name, "abc\n@@@");
    EXPECT_TRUE(SettingsSaves::SUBCALGEDATA().has_value());

    ASSERT_TRUE(PPList::ExchangePP(AnimalType::HAMSTER));
    // The friend has now been through a record and back into the live list. The restart also sends
    // it through the live list's own saved text.
    Restart();
    ASSERT_TRUE(G::friend_list.has_value());
    ASSERT_EQ(G::friend_list->size(), 1u);
    EXPECT_EQ((*G::friend_list)[0].name, "abc\n@@@");
}

TEST_F(PPListRecords, ACloudRestoreMovesTheDatesOfRecordsInPlay) {
    const TimeSpan span(30, 0, 0, 0);
    struct Case {
        KohamForm form;
        bool childDateMoves;
    };
    // A child date moves only for the forms child and doping_child; for baby and adult it stays.
    // The other dates move in all four cases.
    for (const Case c : {Case{KohamForm::baby, false}, Case{KohamForm::child, true},
                         Case{KohamForm::doping_child, true}, Case{KohamForm::adult, false}}) {
        SCOPED_TRACE(static_cast<int>(c.form));
        auto djan = std::make_shared<PPList::Item>();
        djan->playMode = PlayMode::PLAY;
        djan->date = Utc(2023, 1, 1);
        djan->cur_koham_form = c.form;
        djan->cur_koham_date = Utc(2024, 1, 1);
        djan->cur_koham_childdate = Utc(2024, 2, 1);
        djan->subcage_list = {Kept("K", Utc(2022, 1, 1)), SP::Item{}};
        auto golden = std::make_shared<PPList::Item>();  // in its tutorial
        golden->date = Utc(2023, 1, 1);
        G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, djan});

        PPList::CloudSave_RestoreWork(span);
        // Thirty days after 1 January is 31 January. The child date goes from 1 February to 2
        // March because 2024 is a leap year.
        EXPECT_EQ(djan->date, Utc(2023, 1, 31));
        EXPECT_EQ(djan->cur_koham_date, Utc(2024, 1, 31));
        EXPECT_EQ(djan->cur_koham_childdate, c.childDateMoves ? Utc(2024, 3, 2) : Utc(2024, 2, 1));
        EXPECT_EQ(djan->subcage_list[0].date, Utc(2022, 1, 31));
        // A free slot carries the minimum date as its empty value, and adding the span would make
        // it look like a real one.
        EXPECT_EQ(djan->subcage_list[1].date, DateTime::MinValue());
        // The hamster's record is still in its tutorial, so the restore leaves its dates alone.
        EXPECT_EQ(golden->date, Utc(2023, 1, 1));
        EXPECT_FALSE(SettingsSaves::PPLIST_1().value_or("").empty());  // written
    }
    // A child without a form keeps its dates; a date off the calendar's end stays.
    auto djan = std::make_shared<PPList::Item>();
    djan->playMode = PlayMode::PLAY;
    // One day before the calendar's end plus 30 days cannot be represented. The date must stay
    // exactly as it is, neither cut to the maximum nor ending in an exception.
    djan->date = DateTime::MaxValue().AddDays(-1);
    djan->cur_koham_date = Utc(2024, 1, 1);
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    PPList::CloudSave_RestoreWork(span);
    EXPECT_EQ(djan->date, DateTime::MaxValue().AddDays(-1));
    EXPECT_EQ(djan->cur_koham_date, Utc(2024, 1, 1));
}

// --- The save hook.

TEST_F(PPListRecords, ClosenessGivenToTheStoredTypeSurvivesASaveAndAReload) {
    GoldenInPlay();
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    // This value goes into the jungarian's record at the next exchange and is the base for the 50
    // added later: 10 + 50 = 60.
    m_pp.set_closeness(10);
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::HAMSTER));  // the djungarian is stored, in its tutorial
    ASSERT_EQ(PPList::GetItem(AnimalType::JUNGARIAN)->closeness, 10);
    // This and the stamp below change the record in memory only, with no call to CreateSaveData.
    // They reach the key table only because the save inside Restart writes the stored records
    // first.
    PPList::GiveCloseness(AnimalType::JUNGARIAN, 50);
    PPList::GetBehindCageItem()->LATESTTIMESTAMP = m_now;

    Restart();
    const auto djan = PPList::GetItem(AnimalType::JUNGARIAN);
    ASSERT_TRUE(djan);
    EXPECT_EQ(djan->closeness, 60);
    EXPECT_EQ(djan->LATESTTIMESTAMP, m_now);
    EXPECT_EQ(m_pp.closeness(), 800);
}

TEST_F(PPListRecords, ASaveWritesTheStoredRecordsOnlyFromACompleteList) {
    GoldenInPlay();
    auto djan = std::make_shared<PPList::Item>();
    djan->name = "Kinako";
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    PPList::CreateSaveData();
    const auto before0 = SettingsSaves::PPLIST_0();
    const auto before1 = SettingsSaves::PPLIST_1();

    // One entry: the save leaves both stored texts as they were.
    G::pplist.emplace(1, djan);
    // A value that was never saved. If it turned up in PPLIST_1 after this save, the hook would
    // have written from a list that is too short.
    djan->closeness = 999;
    PlayerPrefsUtil::Save();
    EXPECT_EQ(SettingsSaves::PPLIST_0(), before0);
    EXPECT_EQ(SettingsSaves::PPLIST_1(), before1);

    // Two entries, one empty: the record is written, the empty one does not empty its text.
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    // Only entry 0's text is altered, yet entry 1 must not be written either: one mismatch means
    // the records no longer belong to this table.
    SettingsSaves::set_PPLIST_0(std::string("kept"));
    PPList::WriteBeforeSave();  // the key table was changed behind the records: nothing
    EXPECT_EQ(SettingsSaves::PPLIST_1(), before1);
    // Once the text is back to what it was, the list matches the table again and the next save
    // writes 999.
    SettingsSaves::set_PPLIST_0(before0);
    PlayerPrefsUtil::Save();
    EXPECT_EQ(SettingsSaves::PPLIST_0(), before0);
    const auto text = Base64Util::Decode(SettingsSaves::PPLIST_1());
    ASSERT_TRUE(text);
    EXPECT_EQ(PPList::makeItem(*text)->closeness, 999);
}

TEST_F(PPListRecords, ASaveNeverWritesOldRecordsOverAKeyTableJustInstalled) {
    GoldenInPlay();
    auto djan = std::make_shared<PPList::Item>();
    djan->name = "Old";
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    // Brings the table and the list into step, so it is the later load and nothing else that makes
    // them disagree.
    PPList::CreateSaveData();

    // Another save arrives (a restore): its records win until they are loaded.
    PPList::Item restored;
    restored.name = "Restored";
    const std::string restoredText = *Base64Util::Encode(PPList::makeIni(restored));
    PlayerPrefsUtil::LoadIni("{CDAE36C1-E3A6-450D-A393-1DD275A1B68A}=\n{844A5097-4BC4-4DFA-A5A4-7C9E530EABB5}=" +
                             restoredText + "\n{257478FC-688C-46B7-9C32-62A46CACDF88}=Mochi\n");
    // Had the save hook written the list in memory, "Old" would have replaced the restored record.
    // The text is compared whole, so rewriting it in another form would fail as well.
    PlayerPrefsUtil::Save();
    EXPECT_EQ(SettingsSaves::PPLIST_1(), restoredText);
}

// --- The parameter initialisation of a new game.

class PPListParameterInit : public PPListRecords {
protected:
    // The initialisation runs as a routine over several frames, so it needs a component in G::mono
    // to run on and a LogicManpukuParamControl that has published itself in V. The assertion stops
    // the test here if that has not happened after two steps.
    void SetUp() override {
        PPListRecords::SetUp();
        engine::Node* root = engine::Node::Create("Static");
        G::mono = root->AddComponent<engine::Component>();
        engine::Node::Create("Logic")->AddComponent<LogicManpukuParamControl>();
        Step(2);  // the satiety clock publishes itself
        ASSERT_TRUE(LogicManpukuParamControl::V);
    }
    void TearDown() override {
        // A test that ended early may leave the routine unfinished. It is stopped while the world
        // and PP::current still exist, and the handle is cleared before the base class takes them
        // down.
        if (G::mono) G::mono->StopAllRoutines();
        G::mono = {};
        PPListRecords::TearDown();
    }
    // Runs frames until the initialisation is over; false when it is not within the frames.
    bool RunToDone(int frames = 60) {
        // The condition is tested before each step, so nothing runs when the work is already
        // finished. The limit turns a routine that never ends into a failed test instead of an
        // endless loop.
        for (int i = 0; i < frames && !PPList::ParameterInit_done(); ++i) Step();
        return PPList::ParameterInit_done();
    }
};

TEST_F(PPListParameterInit, AFirstGameSetsUpBothTypesInTheirTutorialWithTheGoldenHamsterLive) {
    G::set_play_mode(PlayMode::TUTORIAL);
    m_pp.set_animal_type(AnimalType::HAMSTER);
    // Differs from the starting amount of 500, so the check on coins below shows that the wallet
    // was really set.
    m_pp.set_coin(10);
    PPList::ParameterInit_start();
    // Start only begins the work; callers have to keep asking ParameterInit_done over the
    // following frames.
    EXPECT_FALSE(PPList::ParameterInit_done());
    ASSERT_TRUE(RunToDone());

    // Both types get a record on the way, but the hamster has to be the live one again at the end.
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    const auto djan = PPList::GetItem(AnimalType::JUNGARIAN);
    ASSERT_TRUE(golden);
    ASSERT_TRUE(djan);
    EXPECT_EQ(golden->playMode, PlayMode::TUTORIAL);
    EXPECT_EQ(djan->playMode, PlayMode::TUTORIAL);
    EXPECT_EQ(djan->animalType, AnimalType::JUNGARIAN);
    EXPECT_NE(golden->uuid, djan->uuid);  // each was given its own identity
    EXPECT_EQ(m_pp.coin(), 500);
    EXPECT_EQ(m_pp.hunger(), 5.0f);
}

TEST_F(PPListParameterInit, ANewTypeBesideOneInPlayKeepsThePlayersFoodAndWater) {
    auto golden = std::make_shared<PPList::Item>();
    // This stored hamster in play is what separates the case from a first game: the player already
    // owns food, water and hunger values, so they must not be reset.
    golden->playMode = PlayMode::PLAY;
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    G::set_play_mode(PlayMode::TUTORIAL);
    m_pp.set_animal_type(AnimalType::JUNGARIAN);
    m_pp.set_hunger(2.5f);
    m_pp.set_thirsty(9.0f);
    m_pp.set_food(GAD::ITID::none);
    // The three stamps fall on different days, so a value restored into the wrong field would be
    // noticed.
    m_pp.set_foodts(Utc(2024, 9, 30));
    m_pp.set_water(GAD::ITID::none);
    m_pp.set_waterts(Utc(2024, 9, 29));
    SettingsSaves::set_CALCMANPUKUTS(Utc(2024, 9, 28));
    m_pp.set_closeness(400);

    PPList::ParameterInit_start();
    ASSERT_TRUE(RunToDone());
    EXPECT_EQ(m_pp.hunger(), 2.5f);
    EXPECT_EQ(m_pp.thirsty(), 9.0f);
    EXPECT_EQ(m_pp.food(), GAD::ITID::none);
    EXPECT_EQ(m_pp.foodts(), Utc(2024, 9, 30));
    EXPECT_EQ(m_pp.water(), GAD::ITID::none);
    EXPECT_EQ(m_pp.waterts(), Utc(2024, 9, 29));
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), Utc(2024, 9, 28));
    EXPECT_EQ(m_pp.closeness(), 0);  // the new hamster still starts afresh
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
}

TEST_F(PPListParameterInit, InPlayThereIsNothingToSetUp) {
    G::set_play_mode(PlayMode::PLAY);
    m_pp.set_closeness(400);
    PPList::ParameterInit_start();
    // No frame is stepped here, so a caller that asks straight after the start gets its answer at
    // once.
    EXPECT_TRUE(PPList::ParameterInit_done());  // the routine's first step runs inside the call
    // The start must leave the pet untouched, since resetting it in play would wipe the player's
    // progress.
    EXPECT_EQ(m_pp.closeness(), 400);
}

/*
 * Checks the rules PP applies between its callers and the stored settings: which limits act on
 * reading, which on writing, and which reads store a value themselves. Several tests write through
 * PP or SettingsSaves and then look at the other side, so a limit moved from one side to the other
 * would show. The stored table and the overridden clock outlive a single test, so the fixture
 * clears the table before and after each one and lifts the clock override at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/GameTime.h"
#include "model/PP.h"
#include "model/G.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/ScopedTz.h"
#include "tests/support/TestWorld.h"

class PPTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    PP pp;
};

TEST_F(PPTest, WalletReadsAreClampedAndWritesAreNot) {
    struct Case {
        int stored, coin, ticketAndPellet;
    } const cases[] = {{120000, 99999, 9999}, {-5, 0, 0}, {500, 500, 500}, {9999, 9999, 9999}};
    // One stored number goes through all three wallet entries: 120000 reads as 99999 coins but as
    // 9999 tickets and pellets, and -5 reads as 0 in each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsSaves::set_COIN(c.stored);
        SettingsSaves::set_TICKET(c.stored);
        SettingsSaves::set_NUMOFPELLET(c.stored);
        EXPECT_EQ(pp.coin(), c.coin);
        EXPECT_EQ(pp.ticket(), c.ticketAndPellet);
        EXPECT_EQ(pp.numof_pellet(), c.ticketAndPellet);
    }
    // The sum starts from the clamped read, 99999 + 10, and is stored unclamped as 100009, above
    // what coin() would return.
    SettingsSaves::set_COIN(120000);
    pp.set_coin(pp.coin() + 10);
    EXPECT_EQ(SettingsSaves::COIN(), 100009);
}

TEST_F(PPTest, ClosenessIsLimitedAndRaisesTheBest) {
    // Unlike the wallet, closeness is limited when it is written, so the stored value itself is
    // 7938819, and the best follows that limited value and not the 8000000 passed in.
    pp.set_closeness(8000000);
    EXPECT_EQ(SettingsSaves::CLOSENESS(), 7938819);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 7938819);
    // The lower limit is -5999. A falling closeness must leave the best where it was.
    pp.set_closeness(-7000);
    EXPECT_EQ(pp.closeness(), -5999);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 7938819);
}

TEST_F(PPTest, NoDroppingsMarkTheCageClean) {
    pp.set_dirty_stress_index(12);
    pp.set_toiletnum(3);
    EXPECT_EQ(pp.dirty_stress_index(), 12);
    pp.set_toiletnum(0);
    EXPECT_EQ(pp.toiletnum(), 0);
    EXPECT_EQ(pp.dirty_stress_index(), -99);
    // A negative count acts like zero: the index set to 5 just before must go back to -99.
    pp.set_dirty_stress_index(5);
    pp.set_toiletnum(-2);
    EXPECT_EQ(pp.dirty_stress_index(), -99);
}

TEST_F(PPTest, DateReadRuleKeepsTheStoredEntry) {
    const DateTime now(2020, 5, 5, 10, 0, 0, DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    struct Case {
        // A date that is too old reads as 1 March 2019, one that lies ahead of the clock as 1
        // December 2019, and a recent one as itself.
        DateTime stored, read;
    } const cases[] = {
        {DateTime(2018, 12, 24, DateTimeKind::Utc), DateTime(2019, 3, 1, DateTimeKind::Utc)},
        {now.AddHours(1), DateTime(2019, 12, 1, DateTimeKind::Utc)},
        {now.AddMinutes(-1), now.AddMinutes(-1)},
    };
    // The stored text has no zone: a device zone ahead of universal time must not push a recent
    // date into the future.
    for (const char* zone : {"UTC0", "JST-9", "EST5"}) {
        // POSIX zone strings count hours west as positive, so JST-9 is nine hours ahead of
        // universal time and EST5 is five behind.
        ScopedTz tz(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.stored.ToString());
            pp.set_date(c.stored);
            EXPECT_EQ(pp.date(), c.read);
            // The replacement exists only in the value returned; the stored date must survive the
            // read.
            EXPECT_EQ(SettingsSaves::DATE(), c.stored);
        }
    }
}

TEST_F(PPTest, UuidAndDateAreStoredAtTheFirstRead) {
    const DateTime now(2020, 5, 5, 10, 0, 0, DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(SettingsSaves::UUID_KEY));
    const std::string id = pp.uuid();
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(PlayerPrefsUtil::HasKey(SettingsSaves::UUID_KEY));
    EXPECT_EQ(pp.uuid(), id);
    EXPECT_EQ(pp.date(), now);
    EXPECT_TRUE(PlayerPrefsUtil::HasKey(SettingsSaves::DATE_KEY));
    // With the clock three days on, the date must still be that of the first read, which shows it
    // was stored and not computed anew.
    DateTime::SetNowOverride(now.AddDays(3));
    EXPECT_EQ(pp.date(), now);
}

TEST_F(PPTest, MissingValuesReadTheirDefaults) {
    EXPECT_EQ(pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(pp.name(), "");
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(pp.volume(), Volume::v2);
    EXPECT_EQ(pp.graphicquality(), GraphicQuality::q3);
    // The smallest int, written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(pp.enddays(), -2147483647 - 1);
    EXPECT_EQ(pp.foodts(), DateTime::MinValue());
    EXPECT_FALSE(pp.first_hamster_date().has_value());
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    EXPECT_FALSE(pp.cur_koham_adultceremony_postphone());
}

TEST_F(PPTest, SnapshotTakesTheReadsAndSplitsClosenessByAnimalType) {
    DateTime::SetNowOverride(DateTime(2020, 5, 5, DateTimeKind::Utc));
    SettingsSaves::set_COIN(120000);
    pp.set_closeness(300);
    pp.set_name("Mochi");
    // Save leaves both per-breed fields at 0; the cases below show that SaveForMission fills the
    // one for the current animal type.
    const PP_save plain = pp.Save();
    EXPECT_EQ(plain.coin, 99999);
    EXPECT_EQ(plain.closeness, 300);
    EXPECT_EQ(plain.name, "Mochi");
    EXPECT_EQ(plain.closeness_h, 0);
    EXPECT_EQ(plain.closeness_j, 0);

    struct Case {
        AnimalType type;
        int h, j;
    } const cases[] = {{AnimalType::HAMSTER, 300, 0}, {AnimalType::JUNGARIAN, 0, 300}, {AnimalType::none, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        pp.set_animal_type(c.type);
        const PP_save s = pp.SaveForMission();
        EXPECT_EQ(s.closeness_h, c.h);
        EXPECT_EQ(s.closeness_j, c.j);
    }

    // The other type's closeness comes from its stored record.
    auto djungarian = std::make_shared<PPList::Item>();
    djungarian->animalType = AnimalType::JUNGARIAN;
    djungarian->closeness = 77;
    // The empty first slot makes sure the search for the other breed's record passes over null
    // items.
    G::pplist = std::vector<std::shared_ptr<PPList::Item>>{nullptr, djungarian};
    pp.set_animal_type(AnimalType::HAMSTER);
    const PP_save s = pp.SaveForMission();
    EXPECT_EQ(s.closeness_h, 300);
    EXPECT_EQ(s.closeness_j, 77);
    G::pplist.reset();
}

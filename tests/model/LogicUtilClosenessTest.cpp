/*
 * Checks how LogicUtil turns closeness values into levels, groups, icons and rewards, and what a
 * spell of absence costs. The plain tests look values up in the built-in tables and in small
 * tables passed in for edge cases. The fixture tests store a hamster's state under a fixed clock
 * and call CalcClosenessFromLeaveTime2 through Leave. That call returns the penalties and also
 * rewrites the food, water and dirt state, so looped cases set their inputs again before each
 * call. Expected penalties come mostly from the stress table, looked up by StressAt.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/GADCloseness.h"
#include "data/GADStress.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"

using GAD::EAct;
using GAD::HIcon;
using GAD::RGroup;

// The values sit on and just beside the points where levels change. A level holds from its own
// point up to one below the next: -5999 gives -19, while -6000 still gives -20. Values under the
// lowest point are held at -20 and values past the highest at 100, so the int limits are valid
// input.
TEST(LogicUtilCloseness, CalcClosenessLevelOfValues) {
    struct Case {
        int closeness;
        int level;
    };
    const Case cases[] = {
        {INT_MIN, -20}, {-8001, -20},  {-8000, -20},  {-7999, -20},   {-6000, -20},   {-5999, -19},   {-5117, -19},
        {-5116, -18},   {-2138, -11},  {-2137, -11},  {-1854, -11},   {-1853, -10},   {-211, -2},     {-210, -1},
        {-101, -1},     {-100, 0},     {-1, 0},       {0, 1},         {99, 1},        {100, 2},       {1357, 9},
        {1358, 10},     {7457117, 99}, {7938818, 99}, {7938819, 100}, {7938820, 100}, {INT_MAX, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(LogicUtil::CalcClosenessLevel(c.closeness), c.level) << c.closeness;
}

// Checking one below each point as well proves that the rows rise without a gap in level. The
// lowest level is left out because there is no level under it.
TEST(LogicUtilCloseness, EveryRowPointStartsItsOwnLevel) {
    for (const GAD::closeness& row : GAD::m_closeness) {
        const int point = static_cast<int>(row.point);
        const int level = static_cast<int>(row.level);
        EXPECT_EQ(LogicUtil::CalcClosenessLevel(point), level) << point;
        if (level > -20) {
            EXPECT_EQ(LogicUtil::CalcClosenessLevel(point - 1), level - 1) << point;
        }
    }
}

TEST(LogicUtilCloseness, RowOfALevel) {
    struct Case {
        int level;
        RGroup group;
        HIcon icon;
        int point;
    };
    const Case cases[] = {
        {-20, RGroup::group_a, HIcon::game_over, -8000}, {-19, RGroup::group_b, HIcon::sick, -5999},
        {-11, RGroup::group_01, HIcon::bad, -2138},      {-10, RGroup::group_02, HIcon::good, -1853},
        {1, RGroup::group_03, HIcon::good, 0},           {100, RGroup::group_11, HIcon::good, 7938819},
    };
    for (const Case& c : cases) {
        const GAD::closeness* row = LogicUtil::GetClosenessData(c.level);
        ASSERT_NE(row, nullptr) << c.level;
        EXPECT_EQ(row->group, c.group) << c.level;
        EXPECT_EQ(row->icon, c.icon) << c.level;
        EXPECT_EQ(LogicUtil::GetClosenessPointByLevel(c.level), c.point) << c.level;
    }
    // A level without a row gives a null row but a point of 0, which is also the real point of
    // level 1. The point alone does not show that the level is missing.
    for (int missing : {101, -21, INT_MIN, INT_MAX}) {
        EXPECT_EQ(LogicUtil::GetClosenessData(missing), nullptr) << missing;
        EXPECT_EQ(LogicUtil::GetClosenessPointByLevel(missing), 0) << missing;
    }
}

TEST(LogicUtilCloseness, ClosenessAndCoinsByActAndGroup) {
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::feed), 0);  // not set
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::water), 0);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::album), 200);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::camera), 50);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::game_start), 300);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::home), 0);  // no row

    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_a), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_b), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::none), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_01), 40);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_02), 20);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_11), 10);

    // Coins keep two cases apart that closeness merges: a row worth nothing gives 0, as for
    // capture, while an act without a row gives INT_MIN. For closeness both cases give 0.
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::relation), 5);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::capture), 0);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::game_start), 20);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::capture_ar_daymax), 150);
    // An act without a coin row.
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::camera), INT_MIN);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::home), INT_MIN);
}

TEST(LogicUtilCloseness, LevelOfOtherTables) {
    const double unset = GAD::NOT_SET;
    // Two trailing rows without level or point, as the design data may carry them.
    const GAD::closeness withUnsetTail[] = {
        {1, 0, RGroup::group_03, HIcon::good},
        {2, 100, RGroup::group_03, HIcon::good},
        {unset, unset, RGroup::none, HIcon::none},
        {unset, unset, RGroup::none, HIcon::none},
    };
    struct Case {
        int closeness;
        int level;
    };
    // INT_MAX still gives level 2, so the two unset rows at the end are passed over rather than
    // taken as the top level. A value below the first point gets the first row's level.
    const Case cases[] = {{-1, 1}, {0, 1}, {99, 1}, {100, 2}, {INT_MAX, 2}};
    for (const Case& c : cases) EXPECT_EQ(LogicUtil::CalcClosenessLevel(c.closeness, withUnsetTail), c.level) << c.closeness;

    // An empty table has no level to hold the value to, so the answer is INT_MIN for low and high
    // values alike.
    EXPECT_EQ(LogicUtil::CalcClosenessLevel(0, std::span<const GAD::closeness>()), INT_MIN);
    EXPECT_EQ(LogicUtil::CalcClosenessLevel(INT_MAX, std::span<const GAD::closeness>()), INT_MIN);

    // A level is found by its rounded value, half to even.
    const GAD::closeness halves[] = {{2.5, 0, RGroup::group_04, HIcon::good}, {3.5, 10, RGroup::group_05, HIcon::bad}};
    // 2.5 rounds to 2 and 3.5 to 4, so no row is found for level 3. Comparing addresses shows that
    // the row returned is the one in the table passed in, not a copy.
    EXPECT_EQ(LogicUtil::GetClosenessData(2, halves), &halves[0]);
    EXPECT_EQ(LogicUtil::GetClosenessData(4, halves), &halves[1]);
    EXPECT_EQ(LogicUtil::GetClosenessData(3, halves), nullptr);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.6 is no tie
// and gives 3. The second feed row, worth 99, is not reached because the search stops at the first
// match.
TEST(LogicUtilCloseness, ActValuesRoundHalfToEven) {
    const GAD::get_closeness closeness[] = {
        {EAct::feed, 2.5}, {EAct::water, 3.5}, {EAct::clean, -2.5}, {EAct::album, 2.6}, {EAct::feed, 99},
    };
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::feed, closeness), 2);  // the first row of the act
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::water, closeness), 4);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::clean, closeness), -2);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::album, closeness), 3);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::camera, closeness), 0);

    const GAD::coin coins[] = {{EAct::feed, 12.5}, {EAct::water, 13.5}};
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::feed, coins), 12);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::water, coins), 14);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::clean, coins), INT_MIN);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::feed, std::span<const GAD::coin>()), INT_MIN);
}

TEST(LogicUtilCloseness, FirstPointOfEachGroup) {
    struct Case {
        RGroup group;
        int point;
    };
    // The non-zero answers all lie a whole number of hundreds above -5999, so they can fall after
    // the group's true start. group_02 begins at -1853; the neighbouring values of the series are
    // -1899 and -1799, and the first inside the group is -1799. A group that the series does not
    // meet gives 0.
    const Case cases[] = {
        {RGroup::group_a, 0},  // only below -5999, where the series does not reach
        {RGroup::none, 0},
        {RGroup::group_b, -5999},
        {RGroup::group_01, -5099},
        {RGroup::group_02, -1799},
        {RGroup::group_03, 1},
        {RGroup::group_04, 1601},
        {RGroup::group_11, 4412301},
    };
    for (const Case& c : cases) EXPECT_EQ(LogicUtil::GetClosenesspoint_by_group(c.group), c.point) << int(c.group);
}

TEST(LogicUtilCloseness, AddingClosenessSaturates) {
    EXPECT_EQ(LogicUtil::AddCloseness(100, -30), 70);
    EXPECT_EQ(LogicUtil::AddCloseness(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(LogicUtil::AddCloseness(INT_MIN, INT_MIN), INT_MIN);
    // This sum overflows even 64 bits, so the limit has to be applied without first adding the two
    // values. The last case, INT_MIN plus INT_MAX, stays in range and comes out exactly as -1.
    EXPECT_EQ(LogicUtil::AddCloseness(INT_MIN, std::numeric_limits<long long>::min()), INT_MIN);
    EXPECT_EQ(LogicUtil::AddCloseness(INT_MAX, std::numeric_limits<long long>::max()), INT_MAX);
    EXPECT_EQ(LogicUtil::AddCloseness(INT_MIN, INT_MAX), -1);
}

namespace {

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc); }

// Finds the row by its exact hour. It throws when there is none, so a wrong hour in a test fails
// at once. The reference points into the global table and stays valid.
const GAD::closeness_stress2& StressAt(int hour) {
    for (const GAD::closeness_stress2& row : GAD::m_closeness_stress2)
        if (row.hour == hour) return row;
    throw std::out_of_range("no stress row");
}

// The record of the current hamster on a fresh key table, at a fixed now.
class ClosenessRecordTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        // With the clock fixed, the hours since a timestamp are exact and do not depend on how
        // long the test takes to run.
        DateTime::SetNowOverride(kNow);
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
        // Full dish and bottle just given, a clean cage: only what a test sets costs closeness.
        pp.set_food(GAD::ITID::item_premium_coin);
        pp.set_foodts(kNow);
        pp.set_water(GAD::ITID::item_normal_water);
        pp.set_waterts(kNow);
        pp.set_toiletnum(0);
    }
    // The log handler captures this fixture and must be gone before the fixture is. The clock
    // override is static and would otherwise freeze the time for the tests that follow.
    void TearDown() override {
        engine().log().Unsubscribe(m_sub);
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    static DateTime HoursAgo(int h) { return kNow - TimeSpan::FromHours(h); }

    // Gathers the results of one absence. The three penalties are positive amounts, change is
    // their signed effect on closeness, and toiletnum is the number of droppings afterwards.
    struct Away {
        int change = 0;
        int hungry = 0;
        int thirsty = 0;
        int dirty = 0;
        int toiletnum = 0;
    };
    // The four fields are passed as outputs. The droppings already in the cage are taken from the
    // record, not from the 0 that toiletnum holds here.
    Away Leave(float hours) {
        Away a;
        a.change = LogicUtil::CalcClosenessFromLeaveTime2(hours, a.hungry, a.thirsty, a.dirty, a.toiletnum);
        return a;
    }

    static inline const DateTime kNow = Utc(2024, 5, 1, 12);
    PP pp;
    std::vector<std::string> m_errors;
    int m_sub = 0;
};

}  // namespace

TEST_F(ClosenessRecordTest, GroupsAndIconsOfTheRecord) {
    pp.set_closeness(-5999);
    EXPECT_EQ(LogicUtil::GetClosenessLevel(), -19);
    EXPECT_EQ(LogicUtil::GetRGroup(), RGroup::group_b);
    EXPECT_EQ(LogicUtil::GetHIcon(), HIcon::sick);
    pp.set_closeness(1594);
    EXPECT_EQ(LogicUtil::GetRGroup(), RGroup::group_04);
    EXPECT_EQ(LogicUtil::GetHIcon(), HIcon::good);

    // The level confirmed to the player may lag behind, or name no row at all.
    pp.set_closenessLevel(-10);
    EXPECT_EQ(LogicUtil::GetUserClosenessLevel(), -10);
    EXPECT_EQ(LogicUtil::GetUserRGroup(), RGroup::group_02);
    // There is no row for level 500, and the group falls back to none instead of the nearest one.
    pp.set_closenessLevel(500);
    EXPECT_EQ(LogicUtil::GetUserRGroup(), RGroup::none);
}

TEST_F(ClosenessRecordTest, BestGroupIsNeverBelowTheCurrentOne) {
    pp.set_closeness(9835);                     // group_05
    SettingsSaves::set_CLOSENESS_BEST(-5999);  // a fresh record of the other animal type
    // The lookup also writes: when the current closeness is above the stored best, the best is
    // raised to it before the group is taken. A higher stored best is left alone, as the second
    // half shows.
    EXPECT_EQ(LogicUtil::GetBestRGroup(), RGroup::group_05);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 9835);

    SettingsSaves::set_CLOSENESS_BEST(116421);  // group_07, reached before
    EXPECT_EQ(LogicUtil::GetBestRGroup(), RGroup::group_07);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 116421);
}

TEST_F(ClosenessRecordTest, FoodStillInEffectCostsNothing) {
    // Given 5 hours before leaving, 24 hours of effect, 10 hours away.
    pp.set_foodts(HoursAgo(15));
    pp.set_food_stress_index(4);
    const Away a = Leave(10.0f);
    EXPECT_EQ(a.hungry, 0);
    EXPECT_EQ(pp.food(), GAD::ITID::item_premium_coin);
    EXPECT_EQ(pp.foodts(), HoursAgo(15));
    // Nothing is being charged while the dish still has effect, so the count of 4 left from before
    // is reset to -99.
    EXPECT_EQ(pp.food_stress_index(), -99);
}

TEST_F(ClosenessRecordTest, FoodThatRanOutChargesTheFullRowOfItsHours) {
    struct Case {
        float away;
        int staleIndex;  // left over from an earlier dish; running out starts the count afresh
        int after;
    };
    // The hours charged are the hours away less the 24 of effect: 30 gives 6 and 124 gives 100.
    // The half hour in 30.5 is dropped. The 5 hours that the dish stood before leaving do not
    // enter into it.
    const Case cases[] = {{30.0f, -99, 6}, {30.5f, 3, 6}, {124.0f, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        pp.set_food(GAD::ITID::item_premium_coin);
        pp.set_foodts(HoursAgo(static_cast<int>(c.away) + 5));
        pp.set_food_stress_index(c.staleIndex);
        pp.set_hunger(7.0f);
        const Away a = Leave(c.away);
        EXPECT_EQ(a.hungry, static_cast<int>(StressAt(c.after).minus_hungry));
        EXPECT_EQ(pp.food(), GAD::ITID::none);
        // After the dish runs out, the timestamp is moved to the moment it became empty, and the
        // index notes how many hours without food have been charged.
        EXPECT_EQ(pp.foodts(), HoursAgo(c.after));
        EXPECT_EQ(pp.food_stress_index(), c.after);
        EXPECT_EQ(pp.hunger(), 0.0f);
    }
    EXPECT_EQ(StressAt(100).minus_hungry, 3760);  // the last case charged something
}

TEST_F(ClosenessRecordTest, WaterRunsOutAfterItsOwnEffectHours) {
    // Tap water lasts 12 hours (the food in the dish 24): given 40 hours ago, 35 hours away.
    pp.set_waterts(HoursAgo(40));
    pp.set_water_stress_index(-99);
    pp.set_thirsty(5.0f);
    const Away a = Leave(35.0f);
    EXPECT_EQ(pp.water(), GAD::ITID::none);
    // 35 hours away less 12 of effect leave 23 hours without water. The timestamp and the index
    // both take that figure, so a later call can charge just the hours that follow.
    EXPECT_EQ(pp.waterts(), HoursAgo(23));
    EXPECT_EQ(pp.water_stress_index(), 23);
    EXPECT_EQ(pp.thirsty(), 0.0f);
    EXPECT_EQ(a.thirsty, static_cast<int>(StressAt(23).minus_thirsty));
    EXPECT_GT(a.thirsty, 0);
    EXPECT_EQ(a.hungry, 0);  // the food was given just now
    EXPECT_EQ(pp.food(), GAD::ITID::item_premium_coin);
}

TEST_F(ClosenessRecordTest, HoursWithoutWaterChargeWhatIsNotChargedYet) {
    struct Case {
        int hoursWithout;
        int charged;
        int penalty;
    };
    const auto row = [](int h) { return static_cast<int>(StressAt(h).minus_thirsty); };
    // The penalty is the table value for the hours without water less the value for the hours
    // already charged; an index of 0 or -99 means nothing was charged. The last row used is hour
    // 178, and each hour beyond it adds 200. For 200 hours that is 22 extra hours, or 4400.
    const Case cases[] = {
        {200, 100, (row(178) - row(100)) + 22 * 200},
        {150, 100, row(150) - row(100)},
        {150, -99, row(150)},
        {200, 190, 10 * 200},  // beyond the table and charged beyond it already
        {200, 0, row(178) + 22 * 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hoursWithout) + " after " + std::to_string(c.charged));
        pp.set_water(GAD::ITID::none);
        pp.set_waterts(HoursAgo(c.hoursWithout));
        pp.set_water_stress_index(c.charged);
        const Away a = Leave(1.0f);
        EXPECT_EQ(a.thirsty, c.penalty);
        EXPECT_EQ(a.change, -c.penalty);
        EXPECT_EQ(pp.water_stress_index(), c.hoursWithout);
        // The water was gone before leaving, so the timestamp stays put and the hours are counted
        // from it. The single hour passed to Leave does not affect this penalty.
        EXPECT_EQ(pp.waterts(), HoursAgo(c.hoursWithout));
    }
    // Pins the first case to a fixed number, since the other expectations are computed from the
    // same table that the code reads. 5180 is 780 from the rows plus 4400.
    EXPECT_EQ(row(178) - row(100) + 22 * 200, 5180);
}

TEST_F(ClosenessRecordTest, DirtCostsOnlyWithDroppings) {
    struct Case {
        float away;
        int toiletnum;
        int dirtyIndex;
        int droppings;
        int dirtHours;
    };
    // A dropping is added for every three full hours: 7.9 hours give 2, and with the 1 already
    // there make 3. Dirt hours are the earlier index plus the whole hours away, so 30 and 7.9 give
    // 37; -99 counts as no earlier hours.
    const Case cases[] = {
        {31.0f, 2, -99, 10, 31},  // 10 + 2 held to 10
        {2.0f, 0, -99, 0, 2},
        {2.0f, 0, 30, 0, 32},  // a penalty is worked out but not charged
        {7.9f, 1, 30, 3, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        pp.set_toiletnum(c.toiletnum);
        pp.set_dirty_stress_index(c.dirtyIndex);
        const Away a = Leave(c.away);
        const int charged = c.dirtyIndex > 0 ? static_cast<int>(StressAt(c.dirtyIndex).minus_dirty) : 0;
        const int dirt = static_cast<int>(StressAt(c.dirtHours).minus_dirty) - charged;
        EXPECT_EQ(a.toiletnum, c.droppings);
        EXPECT_EQ(a.dirty, dirt);
        EXPECT_EQ(a.change, c.droppings >= 1 ? -dirt : 0);
        // The index moves on even in the cases without droppings, where the penalty is reported
        // but left out of the total.
        EXPECT_EQ(pp.dirty_stress_index(), c.dirtHours);
    }
    EXPECT_EQ(StressAt(32).minus_dirty - StressAt(30).minus_dirty, 10);  // the uncharged case was not free
}

TEST_F(ClosenessRecordTest, NegativeHoursLogAndChargeNoDirt) {
    pp.set_toiletnum(4);
    pp.set_dirty_stress_index(20);
    // A negative absence is logged once and resets the dirt index to -99, so the 20 hours counted
    // before are forgotten. The droppings still go through the usual sum and are then held at 0.
    const Away a = Leave(-30.0f);
    EXPECT_EQ(a.dirty, 0);
    EXPECT_EQ(a.toiletnum, 0);  // -10 + 4, held to 0
    EXPECT_EQ(pp.dirty_stress_index(), -99);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "{BF6F1F72-DBFF-40F4-B9E0-734194DDE734}");
}

TEST_F(ClosenessRecordTest, PenaltiesAtTheLimitsSaturate) {
    // Never given: hours since the calendar's first day.
    pp.set_food(GAD::ITID::none);
    pp.set_foodts(DateTime::MinValue());
    pp.set_water(GAD::ITID::none);
    pp.set_waterts(DateTime::MinValue());
    // From the calendar's first day to the fixed now is more than 17 million hours. At 200 each
    // that passes 3 billion, beyond INT_MAX, so both penalties stop at the limit and their
    // negative total stops at INT_MIN. The 1e30 hours away are also far outside int, where a plain
    // cast would be undefined.
    const Away a = Leave(1e30f);
    EXPECT_EQ(a.hungry, INT_MAX);
    EXPECT_EQ(a.thirsty, INT_MAX);
    EXPECT_EQ(a.change, INT_MIN);
    EXPECT_EQ(a.toiletnum, 10);
    EXPECT_GT(a.dirty, 0);

    pp.set_closeness(100);
    // Adding INT_MIN to 100 still fits an int, so AddCloseness has nothing to cut off here; it is
    // the record that holds the value to its own minimum.
    pp.set_closeness(LogicUtil::AddCloseness(pp.closeness(), a.change));
    EXPECT_EQ(pp.closeness(), PP::kClosenessMin);

    // Comparisons with NaN are false, so it does not count as a negative absence: no error is
    // logged, and no droppings are added.
    const Away nan = Leave(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.toiletnum, 0);
    EXPECT_TRUE(m_errors.empty());
}

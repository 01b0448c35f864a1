#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/ScopedTz.h"
#include "tests/support/TestWorld.h"

using GAD::HIcon;
using GAD::RGroup;

namespace {

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc); }

// The derived values of a record on a fresh key table, in Japan's zone (UTC+9, no daylight
// saving) with the game clock held at a set time.
class GPTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        SetNow(Utc(2024, 5, 1, 12));
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    void SetNow(const DateTime& t) { DateTime::SetNowOverride(t); }

    ScopedTz tz{"JST-9"};
    PP pp;
    GP& gp = G::gp();
};

}  // namespace

TEST_F(GPTest, StayingDaysTurnAtLocalMidnight) {
    // Arrived at 23:50 on 1 May, Japan time (14:50 universal).
    pp.set_date(Utc(2024, 5, 1, 14, 50));
    struct Case {
        DateTime now;
        float days;
    };
    const Case cases[] = {
        {Utc(2024, 5, 1, 14, 55), 1.0f},   // 23:55 the same evening
        {Utc(2024, 5, 1, 15, 10), 2.0f},   // 00:10 the next day
        {Utc(2024, 5, 2, 14, 59), 2.0f},   // 23:59 the next day
        {Utc(2024, 5, 11, 14, 0), 11.0f},  // 23:00 ten days later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        SetNow(c.now);
        EXPECT_EQ(gp.staying_days(), c.days);
    }
}

TEST_F(GPTest, StayingDaysRaiseTheLargestValueOnly) {
    pp.set_date(Utc(2024, 4, 27, 3));  // five local days up to 1 May
    pp.set_max_days(3);
    EXPECT_EQ(gp.staying_days(), 5.0f);
    EXPECT_EQ(pp.max_days(), 5);
    pp.set_max_days(9);
    EXPECT_EQ(gp.staying_days(), 5.0f);
    EXPECT_EQ(pp.max_days(), 9);
}

TEST_F(GPTest, RunawayHamsterHasNoStayingDays) {
    pp.set_date(Utc(2024, 4, 1));
    pp.set_max_days(7);
    pp.set_endts(Utc(2024, 4, 8));
    EXPECT_EQ(gp.staying_days(), 0.0f);
    EXPECT_EQ(pp.max_days(), 7);
    EXPECT_EQ(gp.Save().staying_days, 0.0f);
    EXPECT_EQ(pp.max_days(), 7);
}

TEST_F(GPTest, ArrivalInTheFutureCountsFromTheFallbackDate) {
    pp.set_date(Utc(2024, 5, 1, 13));  // an hour ahead: the device clock went back
    // 2019-12-01 (universal midnight, 09:00 in Japan) to 2024-05-01: 1613 days, plus the first.
    EXPECT_EQ(gp.staying_days(), 1614.0f);
}

TEST_F(GPTest, TotalDaysCountFromTheFirstHamster) {
    EXPECT_EQ(gp.total_days(), 0);
    pp.set_first_hamster_date(Utc(2024, 5, 1, 1));
    EXPECT_EQ(gp.total_days(), 1);
    pp.set_first_hamster_date(Utc(2024, 4, 30, 14, 59));  // 23:59 on 30 April in Japan
    EXPECT_EQ(gp.total_days(), 2);
    // No lower limit: a date ahead of today counts back.
    pp.set_first_hamster_date(Utc(2024, 5, 3, 1));
    EXPECT_EQ(gp.total_days(), -1);
}

TEST_F(GPTest, GroupAndIconFollowTheClosenessNotTheShownLevel) {
    struct Case {
        int closeness;
        int level;
        RGroup group;
        HIcon icon;
    };
    const Case cases[] = {
        {-5999, -19, RGroup::group_b, HIcon::sick},
        {-2138, -11, RGroup::group_01, HIcon::bad},
        {0, 1, RGroup::group_03, HIcon::good},
        {7938819, 100, RGroup::group_11, HIcon::good},
    };
    pp.set_closenessLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeness);
        pp.set_closeness(c.closeness);
        EXPECT_EQ(gp.clossenss_level_inner(), c.level);
        EXPECT_EQ(gp.rgroup(), c.group);
        EXPECT_EQ(gp.hicon(), c.icon);
        EXPECT_EQ(gp.rgroup_user(), RGroup::group_03);
    }
}

TEST_F(GPTest, BestGroupCatchesUpWithTheCurrentCloseness) {
    pp.set_closeness(44259);                  // group_06
    SettingsSaves::set_CLOSENESS_BEST(1594);  // lower: a fresh record of the other animal type
    EXPECT_EQ(gp.rgroup_best(), RGroup::group_06);
    SettingsSaves::set_CLOSENESS_BEST(2100281);
    EXPECT_EQ(gp.rgroup_best(), RGroup::group_10);
}

TEST_F(GPTest, ChildAndTimeAway) {
    EXPECT_FALSE(gp.has_koham());
    pp.set_cur_koham_form(KohamForm::baby);
    EXPECT_TRUE(gp.has_koham());

    EXPECT_EQ(gp.leave_hours(), 0.0f);  // no time stamp yet
    GameTime::SetLeaveTime(5400.0f);
    EXPECT_NEAR(gp.leave_hours(), 1.5f, 1e-4f);
}

TEST_F(GPTest, SaveTakesTheValuesOfTheMoment) {
    pp.set_date(Utc(2024, 4, 29, 16));  // 30 April in Japan: day 2
    pp.set_closeness(-5999);
    GameTime::SetLeaveTime(7200.0f);
    const GP_save s = gp.Save();
    EXPECT_NEAR(s.leave_time, 7200.0f, 0.01f);
    EXPECT_NEAR(s.leave_hours, 2.0f, 1e-5f);
    EXPECT_EQ(s.staying_days, 2.0f);
    EXPECT_EQ(pp.max_days(), 2);
    EXPECT_EQ(s.rgroup, RGroup::group_b);
    EXPECT_EQ(s.hicon, HIcon::sick);

    // A snapshot does not follow later changes.
    pp.set_closeness(0);
    EXPECT_EQ(s.rgroup, RGroup::group_b);
    EXPECT_EQ(gp.Save().rgroup, RGroup::group_03);
}

TEST_F(GPTest, SpouseFieldsComeFromTheChildsRecord) {
    EXPECT_EQ(gp.spouse_type(), HAMSTERTYPE::NONE);  // empty record
    EXPECT_EQ(gp.spouse_name(), "");
    EXPECT_EQ(gp.spouse_date(), DateTime::MinValue());

    const DateTime born = Utc(2024, 3, 2, 9);
    pp.set_cur_koham_spous(LogicUtil::Make_spose_info(HAMSTERTYPE::KINKUMA, Sex::MALE, born, "", "Kuri, jr."));
    EXPECT_EQ(gp.spouse_type(), HAMSTERTYPE::KINKUMA);
    EXPECT_EQ(gp.spouse_name(), "Kuri, jr.");
    EXPECT_EQ(gp.spouse_date(), born);

    pp.set_cur_koham_spous("not,a,record");
    EXPECT_EQ(gp.spouse_type(), HAMSTERTYPE::NONE);
    EXPECT_EQ(gp.spouse_name(), "");
    EXPECT_EQ(gp.spouse_date(), DateTime::MinValue());
}

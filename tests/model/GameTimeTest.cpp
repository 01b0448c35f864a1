/*
 * Checks GameTime's arithmetic against a pinned clock: seconds away, calendar days stayed, and the
 * shifts between universal and local time. The usual path is to pin the clock, store an offset or
 * a stamp, then read a result back. Stamps and the offset sit in the static prefs table and the
 * clock override is static as well, so the fixture clears them between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "model/GameTime.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ScopedTz.h"

namespace {


DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

}  // namespace

class GameTimeTest : public TestWorld {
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
    void SetNow(const DateTime& t) { DateTime::SetNowOverride(t); }
};

TEST_F(GameTimeTest, LeaveTimeIsZeroWithoutAStampOrWithAFutureStamp) {
    SetNow(Utc(2020, 1, 1, 12));
    EXPECT_EQ(GameTime::GetLeaveTime(), 0.0f);
    SettingsSaves::set_LATESTTIMESTAMP(Utc(2020, 1, 1, 13));
    EXPECT_EQ(GameTime::GetLeaveTime(), 0.0f);
    // From 11:30 to the pinned 12:00 is half an hour, hence 1800 seconds.
    SettingsSaves::set_LATESTTIMESTAMP(Utc(2020, 1, 1, 11, 30));
    EXPECT_FLOAT_EQ(GameTime::GetLeaveTime(), 1800.0f);
}

TEST_F(GameTimeTest, SetLeaveTimeReadsBack) {
    SetNow(Utc(2020, 1, 1, 12));
    GameTime::SetLeaveTime(3600.0f);
    EXPECT_NEAR(GameTime::GetLeaveTime(), 3600.0f, 1.0f);
    GameTime::UpdateTimeStamp();
    EXPECT_EQ(GameTime::GetLeaveTime(), 0.0f);
    // More seconds than the calendar holds before now: the earliest stamp, not a crash.
    GameTime::SetLeaveTime(1e30f);
    // From year 1 to 2020 is about 737,424 days, or 6.37e10 seconds, so this bound proves a stamp
    // near the start of the calendar.
    EXPECT_GT(GameTime::GetLeaveTime(), 6e10f);
}

TEST_F(GameTimeTest, StayingDaysCountsCalendarDaysInTheDeviceZone) {
    ScopedTz tz("UTC0");
    SetNow(Utc(2020, 1, 10, 18));
    // The count is the difference in calendar dates plus one, not elapsed time divided by 24
    // hours: 23:00 yesterday to 18:00 today is only 19 hours but gives 2.
    struct Case {
        DateTime start;
        int days;
    } const cases[] = {
        {Utc(2020, 1, 10, 1), 1},   // earlier the same day
        {Utc(2020, 1, 9, 23), 2},   // yesterday
        {Utc(2020, 1, 1, 12), 10},  // nine days ago
        {Utc(2020, 1, 12), 1},      // in the future
        {DateTime::MinValue(), 737434},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.ToString());
        EXPECT_EQ(GameTime::StayingDays(c.start), c.days);
    }
}

TEST_F(GameTimeTest, LocalMidnightUsesTheStoredOffset) {
    SetNow(Utc(2020, 1, 1, 20));
    // 20:00 UTC plus nine hours is 05:00 on 2 January, so the local day began at 00:00 on 2
    // January, which is 15:00 UTC on 1 January.
    GameTime::set_timezone(TimeSpan::FromHours(9));
    EXPECT_EQ(GameTime::localnow(), Utc(2020, 1, 2, 5));
    EXPECT_EQ(GameTime::GetLocalTodayMidinight(), DateTime(2020, 1, 2));
    EXPECT_EQ(GameTime::GetLocalTodayMidinight().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(GameTime::GetLocalTodayMidnight_by_GMT(), Utc(2020, 1, 1, 15));
    EXPECT_EQ(GameTime::GetGMT(GameTime::GetLocal(Utc(2020, 3, 3, 3))), Utc(2020, 3, 3, 3));
}

TEST_F(GameTimeTest, ShiftsAtTheCalendarsEndsClampInsteadOfThrowing) {
    // Five hours before the first representable date does not exist, so the shift has to stop at
    // the end of the range.
    GameTime::set_timezone(TimeSpan::FromHours(-5));
    EXPECT_EQ(GameTime::GetLocal(DateTime::MinValue()), DateTime::MinValue());
    GameTime::set_timezone(TimeSpan::FromHours(5));
    EXPECT_EQ(GameTime::GetLocal(DateTime::MaxValue()), DateTime::MaxValue());
}

TEST_F(GameTimeTest, ResetCapturesTheDeviceOffsetAndStampsNow) {
    // POSIX zone strings count hours west of Greenwich, so JST-9 means UTC+9.
    ScopedTz tz("JST-9");
    SetNow(Utc(2020, 6, 1, 8));
    GameTime::set_debugspan(TimeSpan::FromHours(3));
    GameTime::Init();
    EXPECT_EQ(GameTime::timezone(), TimeSpan::FromHours(9));
    EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), Utc(2020, 6, 1, 8));
    EXPECT_EQ(SettingsSaves::GAMETIMEINITDATE(), Utc(2020, 6, 1, 8));
    EXPECT_EQ(GameTime::debugspan(), TimeSpan::Zero());
    // A later change of the device zone does not move the game's day.
    ScopedTz other("EST5");
    EXPECT_EQ(GameTime::timezone(), TimeSpan::FromHours(9));
}

TEST_F(GameTimeTest, OffsetSurvivesSaveAndReloadAsSinglePrecisionMinutes) {
    GameTime::set_timezone(TimeSpan::FromMinutes(345.0));  // +5:45
    PlayerPrefsUtil::Save();
    // With the table emptied, the offset can only come back through Load.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(GameTime::timezone(), TimeSpan::FromMinutes(345.0));
}

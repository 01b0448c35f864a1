/*
 * Pins a date type that counts ticks of 100 nanoseconds from 1 January of year 1 and carries a
 * kind: unspecified, local or universal. The tests go from calendar fields and arithmetic through
 * zone conversion and the packed binary form to the clock and text. Equality compares the ticks
 * and leaves the kind out, which is why the kind gets checks of its own. Zone tests keep a
 * ScopedTz alive while they convert, and the clock test sets a shared override that it has to
 * clear at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "util/DateTime.h"
#include "tests/support/ScopedTz.h"

namespace {


// In a POSIX zone string the number is what must be added to local time to reach universal time,
// so -9 means nine hours ahead.
constexpr const char* kTokyo = "JST-9";
// Five hours behind universal time, four in summer; summer time runs from the second Sunday of
// March to the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr unsigned long long kUtcBit = 1ULL << 62;
constexpr unsigned long long kLocalBit = 1ULL << 63;
// One less than bit 62 alone leaves bits 0 to 61 set, the part of a packed value that holds the
// ticks.
constexpr unsigned long long kTicksMask = kUtcBit - 1;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

}  // namespace

TEST(DateTimeCalendar, KnownTickCounts) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond is 10,000 ticks, so 9,999 more still fall inside the last millisecond of year
    // 9999 and reach its final tick.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue().Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeCalendar, FieldsComeBackForEveryKindOfDay) {
    struct Case {
        // dow counts from 0 for Sunday and doy from 1 for 1 January. Day 60 is 1 March in 1900 (31
        // + 28 + 1) but 29 February in 2000 (31 + 29).
        int y, mo, d, h, mi, s, dow, doy;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 1, 1},            // a Monday
        {1600, 12, 31, 23, 59, 59, 0, 366},  // last day of a 400-year cycle
        {1900, 3, 1, 12, 0, 0, 4, 60},       // 1900 has no 29 February
        {2000, 2, 29, 6, 7, 8, 2, 60},      {2024, 5, 1, 23, 59, 59, 3, 122},
        {2023, 12, 31, 0, 0, 1, 0, 365},    {9999, 12, 31, 23, 59, 59, 5, 365},
    };
    for (const auto& c : cases) {
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(t.ToString());
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
        EXPECT_EQ(t.DayOfYear(), c.doy);
    }
}

TEST(DateTimeCalendar, RejectsFieldsOutOfRange) {
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    // A single argument is a tick count; one below 0 and one above MaxTicks are the nearest values
    // outside the range.
    EXPECT_THROW(DateTime(-1LL), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    // TryCreate answers a bad date with an empty result where the constructor throws.
    EXPECT_FALSE(DateTime::TryCreate(2023, 4, 31, 0, 0, 0));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    // A month that does not exist gives 0 days and no exception, so callers must not take the
    // result for a real length unchecked.
    EXPECT_EQ(DateTime::DaysInMonth(2024, 0), 0);
}

TEST(DateTimeArithmetic, KeepsKindAndStaysInRange) {
    const DateTime t = Utc(2024, 1, 31, 10, 0, 0);
    // The fraction counts: 36 hours after 31 January 10:00 is 1 February 22:00.
    EXPECT_EQ(t.AddDays(1.5), Utc(2024, 2, 1, 22, 0, 0));
    EXPECT_EQ(t.AddDays(1.5).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.AddMonths(1), Utc(2024, 2, 29, 10, 0, 0));  // past the month's end: its last day
    EXPECT_EQ(t.AddMonths(-2), Utc(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ((Utc(2024, 3, 1) - Utc(2024, 2, 1)).TotalDays(), 29.0);
    EXPECT_EQ(t - TimeSpan(1, 0, 0), Utc(2024, 1, 31, 9, 0, 0));

    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    // This sum is too large for a signed 64-bit integer, so the range has to be checked without
    // first letting the addition overflow.
    EXPECT_THROW(DateTime::MaxValue() + TimeSpan::MaxValue(), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 1).AddMonths(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddMonths(1), std::out_of_range);
}

TEST(DateTimeArithmetic, TimeSpanPartsAndOverflow) {
    const TimeSpan s(1, 2, 3, 4, 5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 5);
    // The parts of a negative span carry its sign and are cut toward zero: minus 1 day 2 hours
    // gives -2 hours, not 22 with a further day taken off.
    EXPECT_EQ((-s).Hours(), -2);
    EXPECT_EQ(TimeSpan::FromMinutes(540.0f), TimeSpan(9, 0, 0));
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    // The smallest span has no positive counterpart, as the signed range reaches one further below
    // zero than above.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    // NaN compares false with any bound, so a check such as "greater than the maximum" would let
    // it through; it needs to be caught as well.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::overflow_error);
}

TEST(DateTimeZone, ConvertsThroughTheDeviceZone) {
    ScopedTz tz(kTokyo);
    const DateTime local = Utc(2020, 1, 1, 20, 0, 0).ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 20:00 plus nine hours is 05:00 on the next day. The expected date is unspecified and the
    // result local, yet they are equal because the kind is not compared.
    EXPECT_EQ(local, DateTime(2020, 1, 2, 5, 0, 0));
    EXPECT_EQ(local.ToUniversalTime(), Utc(2020, 1, 1, 20, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // An unspecified date counts as local on the way to universal time, and the other way round.
    EXPECT_EQ(DateTime(2020, 1, 2, 5, 0, 0).ToUniversalTime(), Utc(2020, 1, 1, 20, 0, 0));
    EXPECT_EQ(DateTime(2020, 1, 1, 20, 0, 0).ToLocalTime(), DateTime(2020, 1, 2, 5, 0, 0));
}

TEST(DateTimeZone, FollowsDaylightSavingAndAChangedZone) {
    {
        ScopedTz tz(kNewYork);
        // Noon universal time is 08:00 in July, four hours behind, and 07:00 in January, five
        // hours behind. The offset must come from the date converted, not from today's.
        EXPECT_EQ(Utc(2024, 7, 1, 12, 0, 0).ToLocalTime(), DateTime(2024, 7, 1, 8, 0, 0));
        EXPECT_EQ(Utc(2024, 1, 1, 12, 0, 0).ToLocalTime(), DateTime(2024, 1, 1, 7, 0, 0));
        EXPECT_EQ(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local).ToUniversalTime(), Utc(2024, 7, 1, 12, 0, 0));
        EXPECT_EQ(DateTime(2024, 1, 1, 7, 0, 0, DateTimeKind::Local).ToUniversalTime(), Utc(2024, 1, 1, 12, 0, 0));
    }
    ScopedTz tz(kTokyo);  // a zone changed while running counts at once
    EXPECT_EQ(Utc(2024, 7, 1, 12, 0, 0).ToLocalTime(), DateTime(2024, 7, 1, 21, 0, 0));
}

TEST(DateTimeZone, ConversionsClampAtTheEnds) {
    ScopedTz tz(kTokyo);
    // 03:00 less nine hours would fall before year 1, so the result stops at the earliest date
    // instead of throwing. The line below meets the same limit at the other end.
    EXPECT_EQ(DateTime(1, 1, 1, 3, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc).ToLocalTime(), DateTime::MaxValue());
}

TEST(DateTimeBinary, PacksTheKindIntoTheTopBits) {
    ScopedTz tz(kTokyo);
    const DateTime u = Utc(2024, 5, 1, 0, 0, 0);
    EXPECT_EQ(static_cast<unsigned long long>(u.ToBinary()), static_cast<unsigned long long>(u.Ticks()) | kUtcBit);
    const DateTime n(2024, 5, 1, 9, 0, 0);
    // An unspecified date sets neither kind bit, so its packed form is the bare tick count.
    EXPECT_EQ(n.ToBinary(), n.Ticks());

    // Local: the universal ticks with bit 63 set; reading converts back to local time.
    const DateTime l(2024, 5, 1, 9, 0, 0, DateTimeKind::Local);
    // Unsigned, so that bit 63 can be tested as a plain bit and not as a sign.
    const unsigned long long packed = static_cast<unsigned long long>(l.ToBinary());
    EXPECT_TRUE(packed & kLocalBit);
    EXPECT_FALSE(packed & kUtcBit);
    // 09:00 in Tokyo is midnight universal time, the instant held by u.
    EXPECT_EQ(static_cast<long long>(packed & kTicksMask), u.Ticks());
    EXPECT_LT(l.ToBinary(), 0);  // stored as a signed decimal in friend records

    struct Case {
        DateTime t;
    };
    const Case cases[] = {{u},
                          {n},
                          {l},
                          {DateTime::MinValue()},
                          {DateTime::MaxValue()},
                          {DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t.ToString());
        // Ticks and kind are compared one by one, since == would accept a date that came back with
        // the wrong kind.
        const DateTime back = DateTime::FromBinary(c.t.ToBinary());
        EXPECT_EQ(back.Ticks(), c.t.Ticks());
        EXPECT_EQ(back.Kind(), c.t.Kind());
    }
}

TEST(DateTimeBinary, LocalTimeJustAfterTheEarliestDateWrapsAndComesBack) {
    ScopedTz tz(kTokyo);  // 03:00 on day one local is the day before in universal time
    const DateTime l(1, 1, 1, 3, 0, 0, DateTimeKind::Local);
    // The universal time is six hours before tick 0, so the low 62 bits hold it wrapped round and
    // reading has to undo that. Clamping as ToUniversalTime does would bring back 09:00 instead of
    // 03:00.
    const DateTime back = DateTime::FromBinary(l.ToBinary());
    EXPECT_EQ(back, l);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
}

TEST(DateTimeBinary, RefusesTicksBeyondTheRange) {
    const long long tooLate = DateTime::MaxTicks + 1;
    EXPECT_FALSE(DateTime::TryFromBinary(tooLate));
    // The kind bit must be taken off before the range check, or a tick count that is too late
    // would be judged by the wrong number.
    EXPECT_FALSE(DateTime::TryFromBinary(static_cast<long long>(static_cast<unsigned long long>(tooLate) | kUtcBit)));
    // Read as wrapped, this stands for a little over ten days before tick 0. No zone offset is
    // that large, so it cannot be a local time near the earliest date and is refused.
    EXPECT_FALSE(
        DateTime::TryFromBinary(static_cast<long long>(kLocalBit | (kTicksMask - 10 * TimeSpan::TicksPerDay))));
    EXPECT_THROW(DateTime::FromBinary(tooLate), std::invalid_argument);
}

TEST(DateTimeClock, NowCanBeFixedForTests) {
    const DateTime fixed = Utc(2020, 1, 1, 20, 0, 0);
    // The override stays in force across calls until it is replaced or cleared.
    DateTime::SetNowOverride(fixed);
    EXPECT_EQ(DateTime::UtcNow(), fixed);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    {
        ScopedTz tz(kTokyo);
        // Now derives from the same fixed instant but goes through the zone, so the Tokyo zone
        // must be in place before the call.
        EXPECT_EQ(DateTime::Now(), DateTime(2020, 1, 2, 5, 0, 0));
        EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
        // Today is Now cut to midnight: the local day, 2 January, although it is still 1 January
        // in universal time.
        EXPECT_EQ(DateTime::Today(), DateTime(2020, 1, 2));
        // A local override is kept as the same instant.
        DateTime::SetNowOverride(DateTime(2020, 1, 2, 5, 0, 0, DateTimeKind::Local));
        EXPECT_EQ(DateTime::UtcNow(), fixed);
    }
    // Without this, later tests in the same process would go on seeing the fixed time.
    DateTime::SetNowOverride(std::nullopt);
    EXPECT_FALSE(DateTime::NowOverride());
    const DateTime sys = DateTime::UtcNow();
    EXPECT_GT(sys, Utc(2020, 1, 1));
    EXPECT_EQ(sys.Kind(), DateTimeKind::Utc);
    // std::time drops the fraction of a second, so sys may be ahead by up to a second; five
    // seconds leave room for that.
    EXPECT_LT(sys - Utc(1970, 1, 1).AddSeconds(static_cast<double>(std::time(nullptr))), TimeSpan(0, 0, 5));
}

TEST(DateTimeText, FormatsCustomPatterns) {
    const DateTime t(2024, 5, 1, 9, 5, 7, 123);
    struct Case {
        const char* format;
        const char* text;
    };
    // Repeated letters set the width: M gives 5 and MM gives 05, while seven f's print the
    // fraction down to a single tick, so 123 ms is 1230000. Quotes and a backslash turn pattern
    // letters into plain text.
    const Case cases[] = {
        {"yyyy/M/d HH:mm", "2024/5/1 09:05"},
        {"M/d/yy", "5/1/24"},
        {"yyyy-MM-dd HH:mm:ss", "2024-05-01 09:05:07"},
        {"h:mm tt", "9:05 AM"},
        {"H:m:s.fff", "9:5:7.123"},
        {"fffffff", "1230000"},
        {"'yyyy' \\M", "yyyy M"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
    // On the 12-hour clock hour 0 is written as 12 AM and, below, hour 12 as 12 PM.
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).ToString("yyyy-MM-dd hh tt"), "0001-01-01 12 AM");
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0).ToString("h tt"), "12 PM");
}

TEST(DateTimeText, ReadsTheStoredAndTheRegionalForms) {
    const DateTime expected(2024, 5, 1, 23, 59, 59);
    // With slashes and the year last, the month comes first; with dots, the day does. A two-digit
    // 24 means 2024. The Japanese literal is split because the digits of 11 would otherwise join
    // the hex escape before them.
    const char* forms[] = {
        "2024-05-01 23:59:59",
        "  2024-05-01 23:59:59\r\n",
        "2024-05-01T23:59:59",
        "2024/05/01 23:59:59",
        "2024/5/1 23:59:59",
        "5/1/2024 11:59:59 PM",
        "05/01/2024 23:59:59",
        "01.05.2024 23:59:59",
        "2024-05-01 \xEC\x98\xA4\xED\x9B\x84 11:59:59",  // Korean afternoon mark before the time
        "2024/5/1 \xE4\xB8\x8B\xE5\x8D\x88 11:59:59",    // Chinese
        "2024/5/1 \xE5\x8D\x88\xE5\xBE\x8C"
        "11:59:59",  // Japanese, written against the time
        "5/1/24 11:59:59 pm",
    };
    for (const char* f : forms) {
        const auto t = DateTime::TryParse(f);
        ASSERT_TRUE(t) << f;
        EXPECT_EQ(*t, expected) << f;
        EXPECT_EQ(t->Kind(), DateTimeKind::Unspecified) << f;
    }
    EXPECT_EQ(DateTime::TryParse("12/31/1999 12:00:00 AM"), DateTime(1999, 12, 31));
    // Parts left out count as zero: no time means midnight, no seconds means :00.
    EXPECT_EQ(DateTime::TryParse("2024-05-01"), DateTime(2024, 5, 1));
    EXPECT_EQ(DateTime::TryParse("2024-05-01 07:08"), DateTime(2024, 5, 1, 7, 8, 0));
    // The digits after the point are a decimal fraction, so .5 is half a second and not five
    // ticks.
    EXPECT_EQ(DateTime::TryParse("2024-05-01 07:08:09.5")->Ticks(),
              DateTime(2024, 5, 1, 7, 8, 9).Ticks() + TimeSpan::TicksPerSecond / 2);
    EXPECT_EQ(DateTime::TryParse("2024-05-01 07:08:09", DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeText, RefusesWhatIsNoDate) {
    // Near misses of accepted forms: an hour of 13 with PM, a mark without a time, a second time
    // or mark, zone suffixes, dashes with the year last, digits without separators and a T with
    // nothing after it. A zone suffix is refused rather than dropped, as ignoring it would shift
    // the instant unnoticed.
    const char* bad[] = {
        "",
        "   ",
        "not a date",
        "2024-13-01 00:00:00",
        "2024-02-30",
        "2024-05-01 24:00:00",
        "2024-05-01 23:60:00",
        "2024-05-01 13:00:00 PM",
        "2024-05-01 PM",
        "2024-05-01 10:00:00 AM PM",
        "2024-05-01 10:00:00 10:00:00",
        "2024-05-01 10:00:00Z",
        "2024-05-01 10:00:00 +09:00",
        "05-01-2024",
        "2024/05/01/02",
        "20240501",
        "99999-01-01",
        "2024-05-01T",
        "1.2.3",
        "0000-01-01 00:00:00",
    };
    for (const char* b : bad) EXPECT_FALSE(DateTime::TryParse(b)) << b;
}

/*
 * Pins the date helpers used for saving and showing dates: subtraction that stops at the limits,
 * cutting to midnight, storing in the player preferences, lenient parsing and display by language.
 * A stored date is text made of its clock fields to the second, with no zone and no kind, so the
 * tests write and read it under different zones and a hostile number locale. The store tests share
 * one key. Zone and locale are changed through scoped objects, while the display language is
 * global and stays as last set.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <optional>
#include <string>

#include "data/Lang.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "util/DateTimeUtil.h"
#include "tests/support/ScopedTz.h"

namespace {


// Digit grouping and a comma for the decimal point: what a regional locale could do to a
// writer that went through the C++ streams.
struct GroupedComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of one digit make the damage plain: a stream under this locale would print 2024 as
    // 2.0.2.4.
    std::string do_grouping() const override { return "\1"; }
};

// Holds the changed C++ and C locales for the length of a scope, and puts the former C++ locale
// and the plain C locale back at its end.
class ScopedLocale {
public:
    // Setting the global locale returns the previous one, which is kept for the destructor. The
    // new locale owns the facet and deletes it, so there is no delete here.
    ScopedLocale() : m_old(std::locale::global(std::locale(std::locale::classic(), new GroupedComma))) {
        // The C locale needs its own call: a locale built by adding a facet has no name, and a
        // nameless one does not reliably carry over to the C functions.
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    ~ScopedLocale() {
        std::locale::global(m_old);
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale m_old;
};

constexpr const char* kKey = "{9E1C3F55-DATE-TEST}";
// The last zone is three and a half hours behind universal time, so code that counts in whole
// hours would show up.
const char* const kZones[] = {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0", "NST3:30NDT,M3.2.0,M11.1.0"};

// The fraction is in ticks, 0 to 9,999,999 within a second. The fields must form a valid date,
// because the optional is dereferenced without a check.
DateTime WithTicks(int y, int mo, int d, int h, int mi, int s, long long fraction, DateTimeKind kind) {
    return *DateTime::TryCreate(y, mo, d, h, mi, s, fraction, kind);
}

}  // namespace

TEST(DateTimeUtilSub, StopsAtTheEarliestDate) {
    const DateTime earliest = DateTime::MinValue();
    struct Case {
        DateTime t;
        TimeSpan span;
        DateTime expected;
    };
    // The result stops at either end instead of throwing. One hour after the earliest date less
    // two hours gives the earliest date, and taking off the most negative span gives the latest. A
    // negative span otherwise moves forward, 1 May to 2 May, but the earliest date itself stays
    // put.
    const Case cases[] = {
        {earliest.AddHours(1), TimeSpan(2, 0, 0), earliest},  // less than the span after it
        {earliest, TimeSpan(0, 0, 1), earliest},              // the earliest date itself
        {earliest, TimeSpan(-1, 0, 0), earliest},
        {earliest.AddHours(2), TimeSpan(2, 0, 0), earliest},  // exactly the span after it
        {DateTime(2024, 5, 1, 12, 0, 0), TimeSpan(12, 0, 0), DateTime(2024, 5, 1)},
        {DateTime(2024, 5, 1), TimeSpan::MaxValue(), earliest},
        {DateTime(2024, 5, 1), TimeSpan(-24, 0, 0), DateTime(2024, 5, 2)},
        {DateTime::MaxValue().AddDays(-1), TimeSpan::MinValue(), DateTime::MaxValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t.ToString());
        EXPECT_EQ(DateTimeUtil::Sub(c.t, c.span), c.expected);
    }
    EXPECT_EQ(DateTimeUtil::Sub(DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc), TimeSpan(1, 0, 0)).Kind(),
              DateTimeKind::Utc);
}

TEST(DateTimeUtilSub, MaxTimeSpanTakesTheLonger) {
    EXPECT_EQ(DateTimeUtil::MaxTimeSpan(TimeSpan(1, 0, 0), TimeSpan(0, 59, 0)), TimeSpan(1, 0, 0));
    // The sign counts, not the size: -5 is further from zero, yet 3 is the longer span.
    EXPECT_EQ(DateTimeUtil::MaxTimeSpan(TimeSpan(-5), TimeSpan(3)), TimeSpan(3));
    EXPECT_EQ(DateTimeUtil::MaxTimeSpan(TimeSpan(7), TimeSpan(7)), TimeSpan(7));
}

TEST(DateTimeUtilSet0h0m, KeepsTheDayAndDropsTheKind) {
    // The universal kind goes in and an unspecified date comes out, so a later conversion would
    // treat this midnight as local.
    const DateTime m = DateTimeUtil::Set0h0m(DateTime(2024, 5, 1, 23, 59, 59, DateTimeKind::Utc));
    EXPECT_EQ(m, DateTime(2024, 5, 1, 0, 0, 0));
    EXPECT_EQ(m.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTimeUtil::Set0h0m(DateTime::MinValue().AddHours(5)), DateTime::MinValue());
}

// The stored text is the date's own clock fields: it reads back to the second whatever the zone
// or locale, also when written under one zone and read under another.
TEST(DateTimeUtilStore, RoundTripsToTheSecondInEveryZoneAndLocale) {
    ScopedLocale locale;
    // Chosen to break a careless writer: rounding the first one's fraction would carry it into the
    // next day, and sending the gap time through a zone conversion would move it by an hour.
    const DateTime dates[] = {
        WithTicks(2024, 5, 1, 23, 59, 59, 9'999'999, DateTimeKind::Utc),
        WithTicks(2024, 3, 10, 2, 30, 0, 1, DateTimeKind::Local),  // inside New York's spring gap
        WithTicks(1999, 12, 31, 12, 0, 0, 0, DateTimeKind::Unspecified),
        DateTime::MinValue(),
        DateTime::MaxValue(),
    };
    for (const char* writeZone : kZones) {
        for (const char* readZone : kZones) {
            for (const DateTime& t : dates) {
                SCOPED_TRACE(std::string(writeZone) + " -> " + readZone + ": " + t.ToString());
                {
                    // The inner scope ends the writing zone before the reading zone is set, so two
                    // ScopedTz objects do not overlap.
                    ScopedTz tz(writeZone);
                    DateTimeUtil::PlayerPrefsSet(kKey, t);
                }
                ScopedTz tz(readZone);
                const DateTime back = DateTimeUtil::PlayerPrefsGet(kKey);
                // Fractions are cut off, not rounded: taking away the remainder of a whole second
                // gives the expected ticks.
                EXPECT_EQ(back.Ticks(), t.Ticks() - t.Ticks() % TimeSpan::TicksPerSecond);
                EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
            }
        }
    }
}

TEST(DateTimeUtilStore, WritesTheInvariantForm) {
    ScopedLocale locale;
    ScopedTz tz("JST-9");
    DateTimeUtil::PlayerPrefsSet(kKey, DateTime(2024, 5, 1, 7, 8, 9, 500, DateTimeKind::Utc));
    // The universal date is stored with its own 07:08:09; converted to Tokyo it would read
    // 16:08:09.
    EXPECT_EQ(PlayerPrefsUtil::GetString(kKey), "2024-05-01 07:08:09");
    DateTimeUtil::PlayerPrefsSet(kKey, DateTime(7, 1, 2));
    // The year is padded to four digits, so year 7 is stored as 0007 and can be read back.
    EXPECT_EQ(PlayerPrefsUtil::GetString(kKey), "0007-01-02 00:00:00");
}

TEST(DateTimeUtilStore, AMidnightDateKeepsItsDay) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ScopedTz tz(zone);
        // Uses the real clock, so the day differs from run to run; the fixed date further down
        // covers a known one.
        const DateTime midnight = DateTimeUtil::Set0h0m(DateTime::UtcNow());
        DateTimeUtil::PlayerPrefsSet(kKey, midnight);
        const DateTime back = DateTimeUtil::PlayerPrefsGet(kKey);
        EXPECT_EQ(back, midnight);
        EXPECT_EQ(back.Day(), midnight.Day());
        EXPECT_EQ(back.Hour(), 0);
        const DateTime fixed = DateTimeUtil::Set0h0m(DateTime(2024, 5, 1, 23, 59, 59, DateTimeKind::Local));
        DateTimeUtil::PlayerPrefsSet(kKey, fixed);
        EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey), DateTime(2024, 5, 1));
    }
}

TEST(DateTimeUtilStore, AnUnreadableOrMissingDateGivesTheFallback) {
    const DateTime fallback(2020, 2, 2);
    // Needs a store without this key, so it has to run before the loop below writes to it.
    EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey), DateTime::MinValue());  // no table yet
    EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey, fallback), fallback);
    // Stored text that cannot be read counts the same as no text. A bare number is not taken for a
    // tick count, and 30 February is refused, not moved into March.
    const char* unreadable[] = {"not a date", "", "2024-02-30 00:00:00", "638500000000000000"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        PlayerPrefsUtil::SetString(kKey, text);
        EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey), DateTime::MinValue());
        EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey).Kind(), DateTimeKind::Unspecified);
        EXPECT_EQ(DateTimeUtil::PlayerPrefsGet(kKey, fallback), fallback);
    }
}

TEST(DateTimeUtilParse, ReadsStoredAndRegionalTexts) {
    const DateTime expected(2024, 5, 1, 23, 59, 59);
    EXPECT_EQ(DateTimeUtil::Parse("2024-05-01 23:59:59"), expected);
    EXPECT_EQ(DateTimeUtil::Parse("5/1/2024 11:59:59 PM"), expected);
    EXPECT_EQ(DateTimeUtil::Parse("2024/05/01 23:59:59"), expected);
    // No text and empty text both give the earliest date, unless the caller passes a fallback as
    // in the lines below.
    EXPECT_EQ(DateTimeUtil::Parse(std::nullopt), DateTime::MinValue());
    EXPECT_EQ(DateTimeUtil::Parse(""), DateTime::MinValue());
    EXPECT_EQ(DateTimeUtil::Parse("garbage", expected), expected);
    EXPECT_EQ(DateTimeUtil::Parse(std::nullopt, expected), expected);
}

TEST(DateTimeUtilDisplay, JapaneseAndOtherLanguages) {
    const DateTime t(2024, 5, 1, 9, 5, 59, DateTimeKind::Utc);
    struct Case {
        Lang lang;
        const char* full;
        const char* shortForm;
    };
    // Japanese puts the year first, the others the month. The hour is padded and on the 24-hour
    // clock; the 59 seconds are dropped without rounding up to 09:06.
    const Case cases[] = {
        {Lang::JP, "2024/5/1 09:05", "24/5/1"}, {Lang::ENG, "5/1/2024 09:05", "5/1/24"},
        {Lang::SC, "5/1/2024 09:05", "5/1/24"}, {Lang::TC, "5/1/2024 09:05", "5/1/24"},
        {Lang::K, "5/1/2024 09:05", "5/1/24"},
    };
    // A conversion to Tokyo would turn 09:05 into 18:05.
    ScopedTz tz("JST-9");  // no conversion: the zone must not show
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        // The display functions take no language argument and read this global setting, so it has
        // to be set before they are called.
        G::set_language(c.lang);
        EXPECT_EQ(DateTimeUtil::ToLocalString(t), c.full);
        EXPECT_EQ(DateTimeUtil::ToLocalShortString(t), c.shortForm);
    }
    G::set_language(Lang::JP);
    EXPECT_EQ(DateTimeUtil::ToLocalString(DateTime(2005, 12, 31, 23, 0, 0)), "2005/12/31 23:00");
    // The two-digit year keeps its zero: 2005 becomes 05, not 5.
    EXPECT_EQ(DateTimeUtil::ToLocalShortString(DateTime(2005, 12, 31)), "05/12/31");
}

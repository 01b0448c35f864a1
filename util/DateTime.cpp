/*
 * Holds a date as a count of 100-nanosecond ticks from 0001-01-01 together with a kind, and
 * converts it to and from calendar fields, local or universal time and a packed 64-bit number.
 * DateTicks goes from calendar to ticks and Fields goes back; month arithmetic uses both. Zone
 * conversions and the packed form of local times depend on the system's current time zone. A
 * replaceable clock shared by the whole program feeds UtcNow and, through it, Now.
 */
#include "util/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <ostream>
#include <stdexcept>

namespace {

constexpr const char* kOutOfRange = "The date is out of range.";
constexpr long long kTicksPerDay = TimeSpan::TicksPerDay;
constexpr long long kTicksPerSecond = TimeSpan::TicksPerSecond;
// The packed form: two kind bits above 62 bits of ticks.
constexpr unsigned long long kUtcBit = 1ULL << 62;
constexpr unsigned long long kLocalBit = 1ULL << 63;
// Selects bits 0 to 61, the ticks without the kind.
constexpr unsigned long long kTicksMask = kUtcBit - 1;
constexpr long long kTicksCeiling = static_cast<long long>(kUtcBit);

// Leap days are included: 400 years hold 97 of them (400 * 365 + 97), 100 years at least 24, and 4
// years normally one.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysPerYear = 365;

// The test clock: a universal instant that replaces the system clock while set.
std::optional<DateTime> g_nowOverride;

// Entry m is the number of days before month m + 1. The thirteenth entry lets December be measured
// like the others: 365 - 334 = 31.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// C++ division rounds toward zero, but instants before 1970 must round down: half a second before
// it belongs to second -1, not 0.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Used for zone shifts, which may step over either end of the range; there the nearest valid date
// is taken instead of an exception.
long long Clamp(long long ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

bool InRange(long long ticks) { return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks; }

// Days from 0001-01-01 to the first day of the year.
long long DaysBeforeYear(int year) {
    // Counts the leap days of the completed years: for 2001 that is 730000 + 500 - 20 + 5 =
    // 730485.
    const long long y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

const std::array<int, 13>& DaysToMonth(int year) {
    return DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

std::optional<long long> DateTicks(int year, int month, int day) {
    // Must precede the table lookup: a zero result also rejects a bad year or month, which would
    // otherwise index outside the table.
    const int dim = DateTime::DaysInMonth(year, month);
    if (dim == 0 || day < 1 || day > dim) return std::nullopt;
    const long long days = DaysBeforeYear(year) + DaysToMonth(year)[static_cast<size_t>(month - 1)] + (day - 1);
    return days * kTicksPerDay;
}

}  // namespace

DateTime::DateTime(long long ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {
    if (!InRange(ticks)) throw std::out_of_range(kOutOfRange);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range(kOutOfRange);
    const auto t = TryCreate(year, month, day, hour, minute, second,
                             static_cast<long long>(millisecond) * TimeSpan::TicksPerMillisecond, kind);
    if (!t) throw std::out_of_range(kOutOfRange);
    *this = *t;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            long long fractionTicks, DateTimeKind kind) {
    // Second 60 is refused, so leap seconds cannot be represented.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= kTicksPerSecond) return std::nullopt;
    const auto date = DateTicks(year, month, day);
    if (!date) return std::nullopt;
    // At most one tick short of a day, so the sum below never reaches the next date.
    const long long time =
        (static_cast<long long>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + fractionTicks;
    DateTime t;
    t.m_ticks = *date + time;
    t.m_kind = kind;
    return t;
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const auto& table = DaysToMonth(year);
    return table[static_cast<size_t>(month)] - table[static_cast<size_t>(month - 1)];
}

// Peels off 400-, 100-, 4- and 1-year cycles from the day number, which is 0 on 0001-01-01. A
// cycle's extra last day would count as a fifth part, so the quotient 4 is pulled back to 3. For
// 2000-12-31 the number is 730484: four 400-year cycles leave 146096, three centuries leave 36524,
// 24 four-year cycles leave 1460 and three years leave 365, giving 1600 + 300 + 96 + 3 + 1 = 2000.
void DateTime::Fields(int& year, int& month, int& day) const {
    int n = static_cast<int>(m_ticks / kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * kDaysPerYear;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const auto& table = DaysToMonth(year);
    // Stops at the first month whose end lies beyond n. In a leap year n = 59 is not below 31 but
    // below 60, so the month is 2 and the day 59 - 31 + 1 = 29.
    int m = 1;
    while (m < 12 && n >= table[static_cast<size_t>(m)]) ++m;
    month = m;
    day = n - table[static_cast<size_t>(m - 1)] + 1;
}

int DateTime::Year() const {
    int y = 0, m = 0, d = 0;
    Fields(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y = 0, m = 0, d = 0;
    Fields(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y = 0, m = 0, d = 0;
    Fields(y, m, d);
    return d;
}

int DateTime::DayOfYear() const { return static_cast<int>(m_ticks / kTicksPerDay - DaysBeforeYear(Year())) + 1; }

DateTime DateTime::Date() const { return DateTime(m_ticks - m_ticks % kTicksPerDay, m_kind); }

DateTime DateTime::AddTicks(long long ticks) const {
    long long r = 0;
    // Signed overflow is undefined in C++, so the builtin detects it before the range test looks
    // at the sum.
    if (__builtin_add_overflow(m_ticks, ticks, &r) || !InRange(r)) throw std::out_of_range(kOutOfRange);
    return DateTime(r, m_kind);
}

DateTime DateTime::Subtract(TimeSpan span) const {
    long long r = 0;
    // Subtracts directly rather than adding the negated span, since the smallest 64-bit value has
    // no positive counterpart.
    if (__builtin_sub_overflow(m_ticks, span.Ticks(), &r) || !InRange(r)) throw std::out_of_range(kOutOfRange);
    return DateTime(r, m_kind);
}

DateTime DateTime::AddMonths(int months) const {
    // Keeps the int arithmetic below from overflowing; 120,000 months are 10,000 years, more than
    // the whole range spans.
    if (months < -120000 || months > 120000) throw std::out_of_range(kOutOfRange);
    int y = 0, m = 0, d = 0;
    Fields(y, m, d);
    // Months are numbered from year 0. 2023-01-31 plus one month is 24277, which splits into year
    // 2023 and month 2; the day is then cut from 31 to 28.
    const int index = (y * 12 + (m - 1)) + months;
    const int ny = index / 12;
    const int nm = index % 12 + 1;
    // An index below 12 lies before year 1. The test also stops negative indexes, whose remainder
    // would be no month, before the day lookup.
    if (index < 12 || ny > 9999) throw std::out_of_range(kOutOfRange);
    const int nd = std::min(d, DaysInMonth(ny, nm));
    return DateTime(*DateTicks(ny, nm, nd) + m_ticks % kTicksPerDay, m_kind);
}

DateTime DateTime::AddYears(int years) const {
    // The bound matches that of AddMonths after multiplying by 12. From 29 February a step to a
    // common year lands on 28 February.
    if (years < -10000 || years > 10000) throw std::out_of_range(kOutOfRange);
    return AddMonths(years * 12);
}

// The offset of local time from universal time at the universal instant, in ticks.
long long DateTime::LocalOffsetAtUtc(long long utcTicks) {
    const time_t t = static_cast<time_t>(FloorDiv(utcTicks - UnixEpochTicks, kTicksPerSecond));
    // localtime_r need not read TZ again by itself; tzset makes a changed zone count at once.
    tzset();
    std::tm tm{};
    // When the system cannot convert the instant, local time counts as equal to universal time.
    if (!localtime_r(&t, &tm)) return 0;
    // tm_gmtoff is in seconds, positive east of Greenwich, so local time is universal time plus
    // this offset.
    return static_cast<long long>(tm.tm_gmtoff) * kTicksPerSecond;
}

// The offset at a local wall-clock time: the offset at the instant the wall clock would show if
// it were universal time, corrected once. Times in a gap or an overlap get one of the two offsets.
long long DateTime::LocalOffsetAtLocal(long long localTicks) {
    // At nine hours ahead, a wall clock of 08:00 is first looked up as 08:00 universal, then at
    // 23:00 the day before, the real instant. The second lookup matters when the offset changes
    // between the two.
    const long long guess = LocalOffsetAtUtc(localTicks);
    return LocalOffsetAtUtc(localTicks - guess);
}

DateTime DateTime::ToUniversalTime() const {
    // Only a Utc value returns unchanged: an Unspecified one is taken as local here, but as
    // universal by ToLocalTime.
    if (m_kind == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(m_ticks - LocalOffsetAtLocal(m_ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    return DateTime(Clamp(m_ticks + LocalOffsetAtUtc(m_ticks)), DateTimeKind::Local);
}

// A local time is packed as its universal instant, so reading it in another zone shows that zone's
// wall clock. Utc and Unspecified values keep their ticks.
long long DateTime::ToBinary() const {
    switch (m_kind) {
        case DateTimeKind::Utc:
            return static_cast<long long>(static_cast<unsigned long long>(m_ticks) | kUtcBit);
        case DateTimeKind::Local: {
            long long utc = m_ticks - LocalOffsetAtLocal(m_ticks);
            // A local time just after the earliest date can lie before it in universal time: such a
            // value wraps to the top of the 62-bit range and is unwrapped on reading.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<long long>(static_cast<unsigned long long>(utc) | kLocalBit);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return m_ticks;
}

std::optional<DateTime> DateTime::TryFromBinary(long long data) {
    const unsigned long long bits = static_cast<unsigned long long>(data);
    long long ticks = static_cast<long long>(bits & kTicksMask);
    // Tested first, so a number with both kind bits set is read as local.
    if (bits & kLocalBit) {
        // Undoes the wrap of ToBinary: an instant one hour before the earliest date was stored as
        // 2^62 - 36,000,000,000 and becomes -36,000,000,000 again. Values in the top day of the
        // 62-bit range can only be such wraps.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        // A day of slack at each end admits instants pushed out of range by the zone offset alone;
        // the clamps below bring the result back inside.
        if (ticks < MinTicks - kTicksPerDay || ticks > MaxTicks + kTicksPerDay) return std::nullopt;
        DateTime t;
        t.m_ticks = Clamp(ticks + LocalOffsetAtUtc(Clamp(ticks)));
        t.m_kind = DateTimeKind::Local;
        return t;
    }
    if (!InRange(ticks)) return std::nullopt;
    DateTime t;
    t.m_ticks = ticks;
    t.m_kind = (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return t;
}

DateTime DateTime::FromBinary(long long data) {
    const auto t = TryFromBinary(data);
    if (!t) throw std::invalid_argument("The packed date is out of range.");
    return *t;
}

DateTime DateTime::UtcNow() {
    if (g_nowOverride) return *g_nowOverride;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // A unit of 1/10,000,000 second is exactly one tick, so the count adds straight onto the 1970
    // base.
    const long long ticks =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(since).count();
    return DateTime(Clamp(UnixEpochTicks + ticks), DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::NowOverride() { return g_nowOverride; }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetNowOverride(std::optional<DateTime> now) {
    if (!now) {
        g_nowOverride.reset();
        return;
    }
    // The stored clock is always Utc. An Unspecified time is only relabelled, its ticks unshifted,
    // unlike in ToUniversalTime.
    g_nowOverride = now->m_kind == DateTimeKind::Local ? now->ToUniversalTime() : SpecifyKind(*now, DateTimeKind::Utc);
}

std::ostream& operator<<(std::ostream& os, const DateTime& t) { return os << t.ToString(); }

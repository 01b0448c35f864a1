#pragma once
// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00:00 in the proleptic Gregorian
// calendar, up to 9999-12-31 23:59:59.9999999, with a kind (universal, local or unspecified).
// The default value, tick 0, is the earliest date, which the system uses for "no date".
//
// Local time is the device's, through the C library (so the TZ variable is honoured); an
// unspecified date counts as local when converted to universal time and as universal when
// converted to local time. Comparison looks at the ticks only, never at the kind. Operations
// that would leave the range throw std::out_of_range; conversions between kinds clamp instead.
#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "util/TimeSpan.h"

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr long long MinTicks = 0;
    static constexpr long long MaxTicks = 3'155'378'975'999'999'999;
    // The tick count of 1970-01-01 00:00:00, the C library's epoch.
    static constexpr long long UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(long long ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    // The date of the given fields, or none when a field is out of its range.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour, int minute, int second,
                                             long long fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    // The clock. Tests fix "now" with SetNowOverride; none goes back to the system clock. An
    // override of unspecified kind is taken as universal time.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }
    static void SetNowOverride(std::optional<DateTime> now);
    static std::optional<DateTime> NowOverride();

    static bool IsLeapYear(int year);
    // 0 for a month outside 1 to 12 or a year outside 1 to 9999.
    static int DaysInMonth(int year, int month);

    long long Ticks() const { return m_ticks; }
    DateTimeKind Kind() const { return m_kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    // 0 Sunday to 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    // 1 to 366.
    int DayOfYear() const;
    // Midnight of the same day, of the same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(long long ticks) const;
    DateTime AddMilliseconds(double v) const { return Add(TimeSpan::FromMilliseconds(v)); }
    DateTime AddSeconds(double v) const { return Add(TimeSpan::FromSeconds(v)); }
    DateTime AddMinutes(double v) const { return Add(TimeSpan::FromMinutes(v)); }
    DateTime AddHours(double v) const { return Add(TimeSpan::FromHours(v)); }
    DateTime AddDays(double v) const { return Add(TimeSpan::FromDays(v)); }
    // Calendar months; a day past the end of the new month becomes its last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(const DateTime& other) const { return TimeSpan(m_ticks - other.m_ticks); }

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Subtract(s); }
    TimeSpan operator-(const DateTime& o) const { return Subtract(o); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }

    bool operator==(const DateTime& o) const { return m_ticks == o.m_ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return m_ticks <=> o.m_ticks; }

    static DateTime SpecifyKind(const DateTime& t, DateTimeKind kind) { return DateTime(t.m_ticks, kind); }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit packed form: bits 0-61 the ticks, bit 62 set for universal time; a local date is
    // kept as its universal ticks with bit 63 set and turned back into local time on reading.
    long long ToBinary() const;
    static DateTime FromBinary(long long data);  // throws std::invalid_argument when out of range
    static std::optional<DateTime> TryFromBinary(long long data);

    // Custom text form, independent of any locale: yyyy, yy, y (year), MM, M, dd, d, HH, H (0-23),
    // hh, h (1-12), mm, m, ss, s, f to fffffff (fraction), tt (AM/PM); text in '...' or "..." and a
    // character after '\' are copied; every other character is copied as it stands.
    std::string ToString(std::string_view format) const;
    // "yyyy-MM-dd HH:mm:ss.fffffff" and the kind, for logs and test messages.
    std::string ToString() const;

    // Reads a date written in one of the usual forms (date first, then an optional time):
    //   yyyy-M-d, yyyy/M/d, yyyy.M.d   (year first)
    //   M/d/yyyy, M/d/yy               (month first)
    //   d.M.yyyy                       (day first)
    // followed, after a blank or 'T', by H:mm, H:mm:ss or H:mm:ss.fffffff, with an optional
    // AM/PM mark ("AM", "PM", "午前", "午後", "오전", "오후", "上午", "下午") before or after it. The
    // result has the given kind; none for any other text or a field out of range.
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

private:
    static long long LocalOffsetAtUtc(long long utcTicks);
    static long long LocalOffsetAtLocal(long long localTicks);
    void Fields(int& year, int& month, int& day) const;

    long long m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& os, const DateTime& t);

#pragma once
// A signed length of time in ticks of 100 ns. Arithmetic that leaves the 64-bit range throws
// std::overflow_error instead of wrapping.
#include <compare>
#include <iosfwd>
#include <limits>

class TimeSpan {
public:
    static constexpr long long TicksPerMillisecond = 10'000;
    static constexpr long long TicksPerSecond = 10'000'000;
    static constexpr long long TicksPerMinute = 60 * TicksPerSecond;
    static constexpr long long TicksPerHour = 60 * TicksPerMinute;
    static constexpr long long TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(long long ticks) : m_ticks(ticks) {}
    // Whole units; each product is checked against the range.
    TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<long long>::max()); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<long long>::min()); }

    // Fractional lengths, rounded to the nearest tick; NaN or a length beyond the range throws.
    static constexpr TimeSpan FromTicks(long long ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double v) { return FromUnits(v, TicksPerMillisecond); }
    static TimeSpan FromSeconds(double v) { return FromUnits(v, TicksPerSecond); }
    static TimeSpan FromMinutes(double v) { return FromUnits(v, TicksPerMinute); }
    static TimeSpan FromHours(double v) { return FromUnits(v, TicksPerHour); }
    static TimeSpan FromDays(double v) { return FromUnits(v, TicksPerDay); }

    constexpr long long Ticks() const { return m_ticks; }
    // The parts of the length, each truncated toward zero and carrying the length's sign.
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    // The length without its sign.
    TimeSpan Duration() const;
    TimeSpan Negate() const;

    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan FromUnits(double value, long long ticksPerUnit);
    long long m_ticks = 0;
};

// The length in ticks, for logs and test messages.
std::ostream& operator<<(std::ostream& os, const TimeSpan& t);

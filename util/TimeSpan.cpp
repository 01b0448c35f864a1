/*
 * Builds and combines signed lengths held as one 64-bit tick count. Constructor, unit conversion,
 * sum, difference and negation each test their result before a value is made, so a failing
 * operation throws and leaves its operands unchanged.
 */
#include "util/TimeSpan.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

constexpr const char* kOverflow = "The length of time is out of range.";

long long CheckedAdd(long long a, long long b) {
    long long r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error(kOverflow);
    return r;
}

long long CheckedMul(long long a, long long b) {
    long long r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error(kOverflow);
    return r;
}

}  // namespace

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Each partial sum is checked too, so 10675199 days and 100 hours throw even if negative
    // minutes would bring the total back.
    long long t = CheckedMul(days, TicksPerDay);
    t = CheckedAdd(t, CheckedMul(hours, TicksPerHour));
    t = CheckedAdd(t, CheckedMul(minutes, TicksPerMinute));
    t = CheckedAdd(t, CheckedMul(seconds, TicksPerSecond));
    m_ticks = CheckedAdd(t, CheckedMul(milliseconds, TicksPerMillisecond));
}

TimeSpan TimeSpan::FromUnits(double value, long long ticksPerUnit) {
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or beyond it (or NaN) does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negated test so that NaN, which fails both comparisons, throws as well.
    if (!(ticks > -kLimit && ticks < kLimit)) throw std::overflow_error(kOverflow);
    return TimeSpan(static_cast<long long>(ticks));
}

TimeSpan TimeSpan::Duration() const { return m_ticks < 0 ? Negate() : *this; }

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits, so Duration throws for it too.
    if (m_ticks == std::numeric_limits<long long>::min()) throw std::overflow_error(kOverflow);
    return TimeSpan(-m_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(CheckedAdd(m_ticks, o.m_ticks)); }

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    long long r = 0;
    // Subtracts directly, not through Negate: -1 tick minus MinValue is exactly MaxValue.
    if (__builtin_sub_overflow(m_ticks, o.m_ticks, &r)) throw std::overflow_error(kOverflow);
    return TimeSpan(r);
}

std::ostream& operator<<(std::ostream& os, const TimeSpan& t) { return os << t.Ticks() << " ticks"; }

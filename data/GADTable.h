#pragma once
// What every design table of GAD shares: numbers are doubles, and a number that a row leaves
// unset holds NaN. Readers that turn a number into an integer read an unset one as 0.
#include <climits>
#include <cmath>
#include <limits>

namespace GAD {

// The value of a number that a row leaves unset.
inline constexpr double NOT_SET = std::numeric_limits<double>::quiet_NaN();

inline bool IsSet(double v) { return !std::isnan(v); }

namespace table_detail {
// A whole number held to the int range (the tables stay far inside it).
inline int ClampToInt(double whole) {
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}
} // namespace table_detail

// The number truncated toward zero; 0 when it is not set.
inline int TruncToInt(double v) { return IsSet(v) ? table_detail::ClampToInt(std::trunc(v)) : 0; }

// The number rounded to the nearest integer, a half to the even one (2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2); 0 when it is not set.
inline int RoundToInt(double v) {
    if (!IsSet(v)) return 0;
    double r = std::round(v);  // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return table_detail::ClampToInt(r);
}

} // namespace GAD

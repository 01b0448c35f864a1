/*
 * Reads numbers, booleans, vectors and lists from text, reporting unreadable input through an
 * empty optional (TryParse...) or the caller's fallback (Parse...). A number is first scanned as a
 * whole, with its sign split off, and its digits then go to std::from_chars. ParseInt and
 * ParseLong try the exact integer reading first and the floating one second. The vector and list
 * functions cut the text into views and pass each piece to the scalar parsers, so a bad item takes
 * the fallback without dropping its neighbours. Nothing is stored between calls.
 */
#include "util/ParseUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "util/StringUtil.h"
#include "util/Utf16.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The sign and digits of an integer text, ready for std::from_chars (which takes no '+').
struct IntegerText {
    bool negative = false;
    std::string_view digits;
};

// Accepts one optional sign and then digits only, with outer white space trimmed; "+", "1 2" and
// "1.0" give nothing. The digits are a view into the caller's text and must not outlive it.
std::optional<IntegerText> ScanInteger(std::string_view text) {
    std::string_view s = Utf16::TrimUtf8(text);
    IntegerText out;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        out.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!IsDigit(c)) return std::nullopt;
    out.digits = s;
    return out;
}

// A floating-point text rewritten without group separators, plus whether its magnitude is at
// least 1: std::from_chars reports overflow and underflow alike, and this tells them apart.
struct FloatText {
    std::string normal;
    bool negative = false;
    bool atLeastOne = false;
    bool zero = true;
};

// Takes a sign, digits with group separators, a fraction and an exponent: "-1,234.5e-2" gives
// "1234.5e-2" with negative set. Either side of the point may be empty, as in ".5" or "5.", but
// not both. Words such as "nan" hold no leading digits and give nothing.
std::optional<FloatText> ScanFloat(std::string_view text) {
    const std::string_view s = Utf16::TrimUtf8(text);
    FloatText out;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.negative = s[i] == '-';
        ++i;
    }
    std::string intDigits, fracDigits;
    // A group separator counts only after the first digit and before the decimal point.
    for (; i < s.size(); ++i) {
        // The spacing of separators is not checked, so "1,,2" reads as 12; ",5" stops at the comma
        // and is rejected.
        if (IsDigit(s[i])) intDigits.push_back(s[i]);
        else if (s[i] == ',' && !intDigits.empty()) continue;
        else break;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) fracDigits.push_back(s[i]);
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    std::string exponent;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent.push_back(s[i++]);
        const size_t firstDigit = i;
        for (; i < s.size() && IsDigit(s[i]); ++i) exponent.push_back(s[i]);
        // An exponent mark needs digits: "1e" and "1e+" are rejected.
        if (i == firstDigit) return std::nullopt;
    }
    // Leftover characters reject the whole text, as in "12abc" or "1.2.3".
    if (i != s.size()) return std::nullopt;

    out.normal = (intDigits.empty() ? "0" : intDigits) + (fracDigits.empty() ? "" : "." + fracDigits) +
                 (exponent.empty() ? "" : "e" + exponent);

    // The decimal position of the leading significant digit, plus the exponent, saturated.
    const size_t lead = intDigits.find_first_not_of('0');
    const size_t fracLead = fracDigits.find_first_not_of('0');
    // Kept apart because a zero has no leading digit: its position would start at 0 and pass for a
    // magnitude of at least 1.
    out.zero = lead == std::string::npos && fracLead == std::string::npos;
    // "1234.5e-2" starts at 3 and ends at 1, so it is at least 1. "0.005" starts at -3 and is
    // below 1, while "0.005e3" ends at 0 and is at least 1.
    int64_t position = lead != std::string::npos ? static_cast<int64_t>(intDigits.size() - lead - 1)
                                                 : -static_cast<int64_t>(fracLead == std::string::npos ? 0 : fracLead + 1);
    int64_t exp = 0;
    const bool expNegative = !exponent.empty() && exponent.front() == '-';
    for (char c : exponent) {
        if (!IsDigit(c)) continue;
        // The cap keeps an exponent of any length from overflowing the 64-bit sum.
        exp = std::min<int64_t>(exp * 10 + (c - '0'), 1'000'000'000);
    }
    position += expNegative ? -exp : exp;
    out.atLeastOne = position >= 0;
    return out;
}

// As a double, "1e400" gives infinity and "1e-400" gives 0; neither counts as a failure. The sign
// is applied last, so "-1e400" gives minus infinity and "-0" a negative zero.
template <class T>
std::optional<T> ReadFloat(std::string_view text) {
    const auto scanned = ScanFloat(text);
    if (!scanned) return std::nullopt;
    const std::string& n = scanned->normal;
    T value{};
    const auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range rounds as IEEE does: to infinity above, to zero below.
        value = scanned->atLeastOne && !scanned->zero ? std::numeric_limits<T>::infinity() : T(0);
    } else if (ec != std::errc() || ptr != n.data() + n.size()) {
        return std::nullopt;
    }
    return scanned->negative ? -value : value;
}

// A floating-point value truncated toward zero and held to the range of I.
template <class I>
I TruncateToRange(double d) {
    constexpr double upper = -static_cast<double>(std::numeric_limits<I>::min()); // 2^(bits-1), exact
    // d must not be NaN, which would pass both tests and reach the cast; the scanner lets no such
    // text through. Infinities are caught by the tests. For an int, 3e9 gives 2147483647.
    const double t = std::trunc(d);
    if (t >= upper) return std::numeric_limits<I>::max();
    if (t < -upper) return std::numeric_limits<I>::min();
    return static_cast<I>(t);
}

template <class I>
I ParseIntegral(std::string_view text, I errorvalue) {
    if (text.empty()) return errorvalue;
    // Tried first because a double cannot hold every 64-bit integer exactly.
    if (const auto i = ParseUtil::TryParseInteger(text)) {
        if (*i >= std::numeric_limits<I>::min() && *i <= std::numeric_limits<I>::max()) return static_cast<I>(*i);
    }
    // Reached by "12.7" (12), "1e3" (1000) and "1,000" (1000), and by whole numbers too large for
    // I, which are held to its limits instead of giving errorvalue.
    if (const auto d = ParseUtil::TryParseDouble(text)) return TruncateToRange<I>(*d);
    return errorvalue;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
// The parts are views into s.
std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) break;
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}

// `chars` is a set: any run of those characters is removed, in whatever order they come.
std::string_view TrimStartOf(std::string_view s, std::string_view chars) {
    const size_t b = s.find_first_not_of(chars);
    return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

std::string_view TrimEndOf(std::string_view s, std::string_view chars) {
    const size_t e = s.find_last_not_of(chars);
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

// Marks components that were not read when the caller gives no fallback. NaN differs even from
// itself, so test for it with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The components of a vector text read into `out`, whose components are the fallbacks.
template <class V, int N>
V ReadVector(std::string_view text, V out) {
    if (text.empty()) return out;
    // "(1, 2, 3)" becomes "1, 2, 3"; the brackets are optional, and the spaces left inside are
    // trimmed when each component is parsed.
    const std::string_view inner = TrimEndOf(TrimStartOf(Utf16::TrimUtf8(text), "("), ")");
    const auto parts = SplitAt(inner, ',');
    // Too few components give the whole fallback, and extra ones are ignored. One unreadable
    // component is replaced alone: "(1,x,3)" with a fallback of zeros gives (1, 0, 3).
    if (parts.size() < static_cast<size_t>(N)) return out;
    for (int k = 0; k < N; ++k) out[k] = ParseUtil::ParseFloat(parts[static_cast<size_t>(k)], out[k]);
    return out;
}

template <class V, int N>
std::vector<V> ReadVectorList(std::string_view text, const V& fallback) {
    std::vector<V> list;
    if (text.empty()) return list;
    // Cutting at ')' leaves the comma and the opening bracket at the front of a later piece:
    // ",(3,4" is stripped to "3,4".
    for (std::string_view part : SplitAt(text, ')'))
        list.push_back(ReadVector<V, N>(TrimStartOf(Utf16::TrimUtf8(part), ",("), fallback));
    return list;
}

engine::Vec3 Fallback(const std::optional<engine::Vec3>& e) { return e.value_or(engine::Vec3(kNaN, kNaN, kNaN)); }
engine::Vec2 Fallback(const std::optional<engine::Vec2>& e) { return e.value_or(engine::Vec2(kNaN, kNaN)); }

} // namespace

std::optional<int64_t> ParseUtil::TryParseInteger(std::string_view text) {
    const auto scanned = ScanInteger(text);
    if (!scanned) return std::nullopt;
    // Read the magnitude unsigned so that the smallest value, whose magnitude has no positive
    // counterpart, still reads.
    uint64_t magnitude = 0;
    const auto d = scanned->digits;
    const auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), magnitude);
    // A magnitude beyond 64 bits makes from_chars report an error, so a very long number gives
    // nothing rather than a wrapped value.
    if (ec != std::errc() || ptr != d.data() + d.size()) return std::nullopt;
    constexpr uint64_t maxMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!scanned->negative) {
        if (magnitude > maxMagnitude) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }
    if (magnitude > maxMagnitude + 1) return std::nullopt;
    // Returned directly because this magnitude does not fit a positive int64_t that could then be
    // negated.
    if (magnitude == maxMagnitude + 1) return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(magnitude);
}

std::optional<uint64_t> ParseUtil::TryParseUnsigned(std::string_view text) {
    const auto scanned = ScanInteger(text);
    if (!scanned) return std::nullopt;
    uint64_t value = 0;
    const auto d = scanned->digits;
    const auto [ptr, ec] = std::from_chars(d.data(), d.data() + d.size(), value);
    if (ec != std::errc() || ptr != d.data() + d.size()) return std::nullopt;
    // A minus sign is allowed only on zero, the one negative text inside the range.
    if (scanned->negative && value != 0) return std::nullopt;
    return value;
}

std::optional<double> ParseUtil::TryParseDouble(std::string_view text) { return ReadFloat<double>(text); }

std::optional<float> ParseUtil::TryParseFloat(std::string_view text) { return ReadFloat<float>(text); }

int ParseUtil::ParseInt(std::string_view text, int errorvalue) { return ParseIntegral<int>(text, errorvalue); }

int64_t ParseUtil::ParseLong(std::string_view text, int64_t errorvalue) {
    return ParseIntegral<int64_t>(text, errorvalue);
}

// The fallback covers unreadable text only; a number too large for a float gives infinity.
float ParseUtil::ParseFloat(std::string_view text, float errorvalue) {
    return TryParseFloat(text).value_or(errorvalue);
}

double ParseUtil::ParseDouble(std::string_view text, double errorvalue) {
    return TryParseDouble(text).value_or(errorvalue);
}

// Ignores ASCII case and outer white space, so " TRUE " is true. Other spellings, "1" and "0"
// among them, give the fallback.
bool ParseUtil::ParseBool(std::string_view text, bool error) {
    const std::string_view s = Utf16::TrimUtf8(text);
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "true") return true;
    if (lower == "false") return false;
    return error;
}

engine::Vec3 ParseUtil::ParseVector3(std::string_view text, std::optional<engine::Vec3> error) {
    return ReadVector<engine::Vec3, 3>(text, Fallback(error));
}

engine::Vec2 ParseUtil::ParseVector2(std::string_view text, std::optional<engine::Vec2> error) {
    return ReadVector<engine::Vec2, 2>(text, Fallback(error));
}

// Empty fields keep their place: "1,,3" with a fallback of -1 gives 1, -1, 3.
std::vector<int> ParseUtil::ParseIntList(std::string_view text, int errorvalue) {
    std::vector<int> list;
    if (text.empty()) return list;
    for (std::string_view field : SplitAt(text, ',')) list.push_back(ParseInt(field, errorvalue));
    return list;
}

std::vector<uint64_t> ParseUtil::ParseIntListUInt64(std::string_view text, uint64_t errorvalue) {
    std::vector<uint64_t> list;
    if (text.empty()) return list;
    // There is no floating-point second try here: "1.5", "-1" and values beyond 64 bits all give
    // errorvalue.
    for (std::string_view field : SplitAt(text, ',')) list.push_back(TryParseUnsigned(field).value_or(errorvalue));
    return list;
}

std::vector<float> ParseUtil::ParseFloatList(std::string_view text, float errorvalue) {
    std::vector<float> list;
    if (text.empty()) return list;
    // The comma separates items here and cannot group digits: "1,234" gives 1 and 234.
    for (std::string_view field : SplitAt(text, ',')) list.push_back(ParseFloat(field, errorvalue));
    return list;
}

std::vector<engine::Vec3> ParseUtil::ParseVector3List(std::string_view text, std::optional<engine::Vec3> error) {
    return ReadVectorList<engine::Vec3, 3>(text, Fallback(error));
}

std::vector<engine::Vec2> ParseUtil::ParseVector2List(std::string_view text, std::optional<engine::Vec2> error) {
    return ReadVectorList<engine::Vec2, 2>(text, Fallback(error));
}

std::vector<engine::Vec3> ParseUtil::ParseVector3SeparatorList(std::string_view text,
                                                               std::optional<engine::Vec3> error) {
    std::vector<engine::Vec3> list;
    if (text.empty()) return list;
    const std::vector<std::string> fields = StringUtil::Split(text);
    if (fields.empty()) return list;
    // Only the first field is used. Its outer brackets go here and any inner ones in ParseVector3,
    // so a field of "(1,2,3)|(4,5,6)" and one of "(1,2,3|4,5,6)" give the same two vectors.
    const std::string_view first = Utf16::TrimUtf8(TrimEndOf(TrimStartOf(fields.front(), "()"), "()"));
    for (std::string_view piece : SplitAt(first, '|')) list.push_back(ParseVector3(piece, error));
    return list;
}

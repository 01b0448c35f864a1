/*
 * Pins down how ParseUtil turns text into numbers, booleans, vectors and lists, mostly by walking
 * a table of inputs and expected values in one loop. The number tables pass a fallback that no
 * valid row produces, so a rejected text can be told from a parsed one. Vectors are compared
 * through SameVec, because a vector parsed without a given fallback can hold NaN, which is unequal
 * to itself. Lists of vectors go through ExpectSameList, which builds on the same comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "util/ParseUtil.h"

namespace {

// Numbers beyond a range are expected to land on these limits, not on the fallback: "1e10" read as
// an int gives kIntMax.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The component value a vector gets when it cannot be parsed and the caller gave no fallback.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Components equal, NaN matching NaN.
bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

::testing::AssertionResult SameVec(const engine::Vec3& a, const engine::Vec3& b) {
    // Going through Same makes (1, NaN, 3) equal to (1, NaN, 3), which a plain == on the
    // components would deny.
    if (Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z)) return ::testing::AssertionSuccess();
    // Both vectors go into the message, since EXPECT_TRUE on a bare bool could not show which
    // component differs.
    return ::testing::AssertionFailure() << engine::ToText(a) << " != " << engine::ToText(b);
}

::testing::AssertionResult SameVec(const engine::Vec2& a, const engine::Vec2& b) {
    if (Same(a.x, b.x) && Same(a.y, b.y)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << engine::ToText(a) << " != " << engine::ToText(b);
}

// The size check is an ASSERT because the loop indexes both lists by the length of got. A failed
// ASSERT returns from this helper, not from the calling test, so the test's later checks still
// run. The text labels the case in the output.
template <class V>
void ExpectSameList(const std::vector<V>& got, const std::vector<V>& want, const std::string& text) {
    ASSERT_EQ(got.size(), want.size()) << text;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameVec(got[i], want[i])) << text << " #" << i;
}

} // namespace

// Digits with a fraction, an exponent or group commas are accepted as well, then cut towards zero:
// "2.9" gives 2 and "-2.9" gives -2, not -3. Anything left over after the number, as in "12abc" or
// "1 000", rejects the whole text.
TEST(ParseUtil, ParseIntReadsIntegersThenTruncatedFloats) {
    struct Case {
        std::string text;
        int expected;
    };
    const int err = -99;
    // Size alone is no failure: "1e400" is too large even for a double and still gives kIntMax,
    // and "1e-400" is too small for one and gives 0. A comma needs a digit before it and may not
    // follow the decimal point, so ",1" and "1.0,5" fail. Words such as "inf" and "NaN" are
    // rejected too.
    const Case cases[] = {
        {"7", 7},
        {"-3", -3},
        {" +7 ", 7},
        {"\t12\r\n", 12},
        {"\xC2\xA0" "12\xE3\x80\x80", 12},  // no-break and ideographic spaces are white space too
        {"007", 7},
        {"2.9", 2},
        {"-2.9", -2},
        {"-0.5", 0},
        {".5", 0},
        {"5.", 5},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1e10", kIntMax},
        {"-1e10", kIntMin},
        {"1e400", kIntMax},
        {"-1e400", kIntMin},
        {"1e-400", 0},
        {"2147483647", kIntMax},
        {"2147483648", kIntMax},  // beyond the range: read as a number and held to it
        {"-2147483648", kIntMin},
        {"-2147483649", kIntMin},
        {"1,000", 1000},  // group separator of the floating-point syntax
        {"1,234,567.8", 1234567},
        {"abc", err},
        {"", err},
        {"   ", err},
        {"+", err},
        {"+-1", err},
        {"--1", err},
        {",1", err},
        {"1 000", err},
        {"1.5.2", err},
        {"1.0,5", err},
        {"1e", err},
        {"1e+", err},
        {"0x10", err},
        {"inf", err},
        {"NaN", err},
        {"12abc", err},
    };
    // The quotes in the message make empty and blank inputs visible when a row fails.
    for (const Case& c : cases) EXPECT_EQ(ParseUtil::ParseInt(c.text, err), c.expected) << '"' << c.text << '"';
}

// The first rows do not fit 32 bits, so a detour through int would show. 1e19 lies above the
// 64-bit range; casting such a double to int64_t is undefined in C++, so it has to be held to the
// limit before a cast.
TEST(ParseUtil, ParseLongUsesTheSixtyFourBitRange) {
    struct Case {
        std::string text;
        int64_t expected;
    };
    const int64_t err = -1;
    const Case cases[] = {
        {"12345678901", 12345678901LL},
        {"-12345678901", -12345678901LL},
        {"9223372036854775807", kLongMax},
        {"-9223372036854775808", kLongMin},
        {"9223372036854775808", kLongMax},
        {"1e19", kLongMax},
        {"-1e19", kLongMin},
        {"2.9", 2},
        {"1e10", 10000000000LL},
        {"x", err},
        {"", err},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUtil::ParseLong(c.text, err), c.expected) << '"' << c.text << '"';
}

// Overflow gives a signed infinity and underflow gives zero, while the word "infinity" is
// rejected. A comma may even end the number, as in "1,", but may not start it. The suffix of a C++
// literal, as in "1.5f", is not part of the syntax.
TEST(ParseUtil, ParseFloatReadsTheInvariantSyntax) {
    struct Case {
        std::string text;
        float expected;
    };
    const float err = -7.0f;
    const Case cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+.5", 0.5f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1,000.5", 1000.5f},
        {"1,", 1.0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},  // halfway between two floats: to the even one
        {"16777219", 16777220.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e40", kInf},
        {"-1e40", -kInf},
        {"1e-50", 0.0f},
        {"abc", err},
        {"", err},
        {".", err},
        {"1.0,5", err},
        {",5", err},
        {"1.5f", err},
        {"infinity", err},
    };
    // Exact comparison is intended: the parser must return the same nearest float as the literal.
    // No row expects NaN, so plain equality is enough.
    for (const Case& c : cases) EXPECT_EQ(ParseUtil::ParseFloat(c.text, err), c.expected) << '"' << c.text << '"';
}

TEST(ParseUtil, ParseDoubleKeepsDoublePrecision) {
    EXPECT_EQ(ParseUtil::ParseDouble("-1.7976931348623157e308", 0), std::numeric_limits<double>::lowest());
    EXPECT_EQ(ParseUtil::ParseDouble("0.1", 0), 0.1);
    EXPECT_EQ(ParseUtil::ParseDouble("1,000.25", 0), 1000.25);
    EXPECT_EQ(ParseUtil::ParseDouble("no", 3.5), 3.5);
}

// Case and surrounding white space are ignored, but a blank inside the word is not, and the digits
// 1 and 0 do not count as booleans.
TEST(ParseUtil, ParseBoolKnowsOnlyTrueAndFalse) {
    struct Case {
        std::string text;
        std::optional<bool> expected;  // none: the error value
    };
    const Case cases[] = {
        {" True ", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"\tfalse\r", false},
        {"1", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}, {"yes", std::nullopt},
        {"tru e", std::nullopt}, {"truth", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both fallbacks are tried, because with one alone a rejected text could look like a
        // parsed value that happens to equal it.
        for (bool error : {false, true})
            EXPECT_EQ(ParseUtil::ParseBool(c.text, error), c.expected.value_or(error)) << '"' << c.text << '"';
    }
}

// Fewer than three parts give the whole fallback. With three or more, a bad part takes just its
// own component, so "(1,x,3)" with nines gives (1, 9, 3), and parts after the third are ignored.
// Parentheses may be doubled, missing or left open.
TEST(ParseUtil, ParseVector3FallsBackPerComponent) {
    struct Case {
        std::string text;
        std::optional<engine::Vec3> error;
        engine::Vec3 expected;
    };
    const engine::Vec3 nines(9, 9, 9);
    const engine::Vec3 nan3(kNaN, kNaN, kNaN);
    const Case cases[] = {
        {"(1,2)", nines, nines},
        {"(1,x,3)", nines, {1, 9, 3}},
        {"1,2,3,4", nines, {1, 2, 3}},
        {"(1.5,0,-2)", std::nullopt, {1.5f, 0, -2}},
        {"((1,2,3))", std::nullopt, {1, 2, 3}},
        {" ( 1 , 2 , 3 ) ", std::nullopt, {1, 2, 3}},
        {"(1,2,3", std::nullopt, {1, 2, 3}},
        {"(,,)", nines, nines},
        {"", std::nullopt, nan3},
        {"", nines, nines},
        {"(1,x,3)", std::nullopt, {1, kNaN, 3}},
        {"garbage", nines, nines},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameVec(ParseUtil::ParseVector3(c.text, c.error), c.expected)) << '"' << c.text << '"';
}

// The same rule with two parts: "(a,2)" keeps the 2 and takes -1 for x, while "(1)" has too few
// parts and gives the whole fallback.
TEST(ParseUtil, ParseVector2NeedsTwoParts) {
    struct Case {
        std::string text;
        engine::Vec2 expected;
    };
    const engine::Vec2 err(-1, -1);
    const Case cases[] = {
        {"(1,2)", {1, 2}}, {"3,4,5", {3, 4}}, {"(a,2)", {-1, 2}}, {"(1)", err}, {"", err},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameVec(ParseUtil::ParseVector2(c.text, err), c.expected)) << '"' << c.text << '"';
    EXPECT_TRUE(SameVec(ParseUtil::ParseVector2(""), engine::Vec2(kNaN, kNaN)));
}

// The text behind the last ')' counts as one more item. In "(1,2,3),(4,5,6)" that rest is empty,
// so two vectors give a list of three; callers have to expect the extra entry.
TEST(ParseUtil, VectorListsSplitAtClosingParentheses) {
    const engine::Vec3 nan3(kNaN, kNaN, kNaN);
    // A list that ends in ')' gets the fallback behind it.
    ExpectSameList(ParseUtil::ParseVector3List("(1,2,3),(4,5,6)"), {{1, 2, 3}, {4, 5, 6}, nan3}, "nan tail");
    ExpectSameList(ParseUtil::ParseVector3List("(1,2,3), (4,5,6)", engine::Vec3(0)), {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}},
                   "error tail");
    // With the last ')' gone, the open item is itself the rest, so no fallback is appended.
    ExpectSameList(ParseUtil::ParseVector3List("(1,2,3),(4,5,6"), {{1, 2, 3}, {4, 5, 6}}, "no final ')'");
    // An item with too few numbers becomes a fallback in its own place, so the later items keep
    // their positions.
    ExpectSameList(ParseUtil::ParseVector3List("(1,2),(4,5,6"), {nan3, {4, 5, 6}}, "short first");
    EXPECT_TRUE(ParseUtil::ParseVector3List("").empty());
    ExpectSameList(ParseUtil::ParseVector2List("(1,2),(3,4)"), {{1, 2}, {3, 4}, {kNaN, kNaN}}, "2d");
    EXPECT_TRUE(ParseUtil::ParseVector2List("").empty());
}

// Items are divided by '|' inside the first pair of brackets, and a later bracket such as (7,8,9)
// is ignored. Unlike the lists above, no extra fallback follows the last item.
TEST(ParseUtil, SeparatorListReadsTheFirstBracketedField) {
    const engine::Vec3 nines(9, 9, 9);
    ExpectSameList(ParseUtil::ParseVector3SeparatorList("(1,2,3|4,5,6),(7,8,9)"), {{1, 2, 3}, {4, 5, 6}}, "two");
    ExpectSameList(ParseUtil::ParseVector3SeparatorList("( 1,2,3 | x,5,6 )", nines), {{1, 2, 3}, {9, 5, 6}}, "blank");
    ExpectSameList(ParseUtil::ParseVector3SeparatorList("(1,2,3)"), {{1, 2, 3}}, "one");
    // Without brackets the first field is a lone number.
    ExpectSameList(ParseUtil::ParseVector3SeparatorList("1,2,3", nines), {nines}, "bare");
    EXPECT_TRUE(ParseUtil::ParseVector3SeparatorList("").empty());
}

// A field that cannot be read becomes the fallback and keeps its position. A lone comma separates
// two empty fields and so gives two fallbacks, but an empty text gives an empty list.
TEST(ParseUtil, NumberListsReadEveryCommaField) {
    EXPECT_EQ(ParseUtil::ParseIntList("1, 2,x", -1), (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(ParseUtil::ParseIntList("1.5,-2.5", -1), (std::vector<int>{1, -2}));
    EXPECT_EQ(ParseUtil::ParseIntList(",", -1), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(ParseUtil::ParseIntList("", -1).empty());

    EXPECT_EQ(ParseUtil::ParseFloatList("1.5,x, -2", 0.0f), (std::vector<float>{1.5f, 0.0f, -2.0f}));
    EXPECT_TRUE(ParseUtil::ParseFloatList("", 0.0f).empty());
}

// Stricter than the int parser: fractions and exponents are rejected, and a number past the
// maximum gives the fallback instead of being held to the limit. "-0" still reads as 0, while "-1"
// has no unsigned value and fails.
TEST(ParseUtil, UInt64ListReadsIntegersOnly) {
    struct Case {
        std::string text;
        std::vector<uint64_t> expected;
    };
    const uint64_t err = 77;
    const Case cases[] = {
        {"1,2", {1, 2}},
        {" 3 ,+4", {3, 4}},
        {"18446744073709551615", {std::numeric_limits<uint64_t>::max()}},
        {"18446744073709551616", {err}},
        {"-1,-0", {err, 0}},
        {"1.5,1e3,x", {err, err, err}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUtil::ParseIntListUInt64(c.text, err), c.expected) << '"' << c.text << '"';
}

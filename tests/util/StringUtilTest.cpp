/*
 * Runs the text helpers over tables of cases, with the input printed on most failures. Text is
 * held as UTF-8, but lengths and positions count 16-bit units, so a kanji counts one and the emoji
 * two, although they take three and four bytes. Bad input is answered in different ways, depending
 * on the helper: an absent optional, a runtime_error, an invalid_argument or the text unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/StringUtil.h"
#include "util/Utf16.h"

namespace {

// 日, 本, 語 and an emoji outside the BMP (two 16-bit characters).
const std::string kNi = "\xE6\x97\xA5";
const std::string kHon = "\xE6\x9C\xAC";
const std::string kGo = "\xE8\xAA\x9E";
const std::string kSmile = "\xF0\x9F\x98\x80";

// Repeats 0 to 9, so a cut that is off by one shows up as different text and not just as a
// different length.
std::string Digits(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10));
    return s;
}

} // namespace

TEST(StringUtil, ConstantsAreTheLineBreaksAndQuote) {
    EXPECT_EQ(StringUtil::NL, "\n");
    EXPECT_EQ(StringUtil::DQ, "\"");
    EXPECT_EQ(StringUtil::_0d0a, "\r\n");
    EXPECT_EQ(StringUtil::_0a, "\n");
}

TEST(StringUtil, SplitRespectsBrackets) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // The part after the last comma counts only if it is not empty: "a,,b," gives three fields,
    // "," gives one empty field and "" gives none.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {",", {""}},
        {"a(1,2),b[3,{4,5}]", {"a(1,2)", "b[3,{4,5}]"}},
        {"{[(x,y)]},z", {"{[(x,y)]}", "z"}},
        {"a(1,2,b", {"a(1,2,b"}},        // never closed: the rest stays in one field
        {"a)b,c", {"a)b", "c"}},         // a closer with nothing open changes nothing
        {"(a]b,c),d", {"(a]b,c)", "d"}}, // a closer that is not the expected one does not pop
        {"x", {"x"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::Split(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StringUtil, ToLowerLowersLettersOnly) {
    EXPECT_EQ(StringUtil::ToLower("DbgMenu"), "dbgmenu");
    // Ä is lowered too, so a byte-wise ASCII conversion would not pass.
    EXPECT_EQ(StringUtil::ToLower("TRUE 1_Ä"), "true 1_ä");
    EXPECT_EQ(StringUtil::ToLower("ハムスター"), "ハムスター");
    EXPECT_EQ(StringUtil::ToLower(""), "");
}

TEST(StringUtil, PrefixAndSuffixTests) {
    struct Case {
        std::string text, affix;
        bool prefix, suffix;
    };
    // Empty text fails even against an empty affix, whereas non-empty text accepts one. Case
    // matters: "Abc" does not start with "a".
    const Case cases[] = {
        {"", "", false, false},   {"", "a", false, false},    {"abc", "", true, true},
        {"abc", "ab", true, false}, {"abc", "bc", false, true}, {"abc", "abc", true, true},
        {"ab", "abc", false, false}, {"Abc", "a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::CheckPrefix(c.text, c.affix), c.prefix) << '"' << c.text << "\" \"" << c.affix << '"';
        EXPECT_EQ(StringUtil::CheckSurfix(c.text, c.affix), c.suffix) << '"' << c.text << "\" \"" << c.affix << '"';
    }
}

TEST(StringUtil, GetLastCountsSixteenBitCharacters) {
    struct Case {
        std::string text;
        int n;
        std::optional<std::string> expected;
    };
    // No value comes back when n is negative or above the length, or when the text is empty, even
    // for n = 0. Asking "abc" for 0 units is valid and gives an empty string.
    const Case cases[] = {
        {"abc", 5, std::nullopt}, {"abc", 2, "bc"},  {"abc", 3, "abc"}, {"abc", 0, ""},
        {"abc", -1, std::nullopt}, {"", 0, std::nullopt}, {kNi + kHon + kGo, 2, kHon + kGo},
        {"a" + kSmile, 2, kSmile},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::GetLast(c.text, c.n), c.expected) << '"' << c.text << "\" " << c.n;
}

TEST(StringUtil, GetLastCharFailsOnEmptyText) {
    EXPECT_EQ(StringUtil::GetLastChar("abc"), u'c');
    EXPECT_EQ(StringUtil::GetLastChar(kNi + kHon), u'\u672C');
    // The emoji is U+1F600, stored as the pair D83D DE00, so the result is half a character that
    // cannot stand alone.
    EXPECT_EQ(StringUtil::GetLastChar("a" + kSmile), static_cast<char16_t>(0xDE00));  // the low half
    // A try block is used instead of EXPECT_THROW because the message is checked as well.
    try {
        StringUtil::GetLastChar("");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "");
    }
}

TEST(StringUtil, FindNewLineCharPrefersCrLf) {
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    // CR LF wins wherever it stands: "a\nb\r\n" has a lone line feed first and still gives "\r\n".
    // A lone carriage return is no line break.
    const Case cases[] = {
        {"a\r\nb", "\r\n"}, {"a\nb\r\n", "\r\n"}, {"a\nb", "\n"}, {"a\rb", std::nullopt},
        {"ab", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::FindNewLineChar(c.text), c.expected);
}

TEST(StringUtil, PackDQWrapsInDoubleQuotes) {
    EXPECT_EQ(StringUtil::PackDQ("ab"), "\"ab\"");
    EXPECT_EQ(StringUtil::PackDQ(""), "\"\"");
}

TEST(StringUtil, IncrementIDCountsLikeAnOdometer) {
    struct Case {
        std::string id, expected;
    };
    // The carry moves left from digit to digit and jumps over other characters: in "a9b9" the last
    // 9 becomes 0, the carry passes b, turns the other 9 into 0 and is then dropped. The text
    // never grows, so "999" wraps to "000", and text without digits comes back as it was.
    const Case cases[] = {
        {"A099", "A100"}, {"a9b9", "a0b0"}, {"999", "000"}, {"abc", "abc"}, {"", ""},
        {"0", "1"},       {"A1B", "A2B"},   {"x19y", "x20y"}, {kNi + "9", kNi + "0"}, {"1" + kNi + "9", "2" + kNi + "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::IncrementID(c.id), c.expected) << c.id;
}

TEST(StringUtil, AddPaddingHeadFillsToSixteenBitLength) {
    struct Case {
        std::string text;
        char16_t character;
        int length;
        std::string expected;
    };
    // One kanji needs two zeros to reach 3, the emoji only one. Text already long enough is not
    // cut, and a negative length adds nothing.
    const Case cases[] = {
        {"7", u'0', 3, "007"},       {"1234", u'0', 3, "1234"},      {"123", u'0', 3, "123"},
        {"", u'x', 2, "xx"},         {kNi, u'0', 3, "00" + kNi},      {"a", u'\u65E5', 3, kNi + kNi + "a"},
        {"a", u'0', -1, "a"},        {kSmile, u'0', 3, "0" + kSmile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::AddPaddingHead(c.text, c.character, c.length), c.expected) << c.text << ' ' << c.length;
}

TEST(StringUtil, Base64OfUtf8Text) {
    struct Case {
        std::string text, base64;
    };
    // The two kanji are six bytes, which encode to eight characters without padding; "ab" is two
    // bytes and needs one "=".
    const Case cases[] = {
        {"hello", "aGVsbG8="}, {"", ""}, {"ab", "YWI="}, {kNi + kHon, "5pel5pys"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::ToBase64(c.text), c.base64);
        EXPECT_EQ(StringUtil::FromBase64(c.base64), c.text);
    }
}

TEST(StringUtil, FromBase64FailsOnTextThatIsNoBase64) {
    // The decoder is strict: missing padding, padding in the middle and a space inside the text
    // each fail instead of being skipped. Bytes that decode but are not UTF-8 do not fail: "/w=="
    // is the single byte 0xFF.
    for (const char* bad : {"not base64!", "YWI", "Y=WI", "aGVs bG8="})
        EXPECT_THROW(StringUtil::FromBase64(bad), std::runtime_error) << bad;
    // Bytes that are no UTF-8 come back as replacement characters.
    EXPECT_EQ(StringUtil::FromBase64("/w=="), "\xEF\xBF\xBD");
}

TEST(StringUtil, MakeStringListJoinsWithCommas) {
    // An empty item keeps its place between the commas.
    EXPECT_EQ(StringUtil::MakeStringList(std::vector<std::string>{"a", "", "b"}), "a,,b");
    EXPECT_EQ(StringUtil::MakeStringList(std::vector<std::string>{}), "");
    EXPECT_EQ(StringUtil::MakeStringList(std::vector<int32_t>{1, -2, std::numeric_limits<int32_t>::min()}),
              "1,-2,-2147483648");
    EXPECT_EQ(StringUtil::MakeStringList(std::vector<int64_t>{std::numeric_limits<int64_t>::max(), 5}),
              "9223372036854775807,5");
    EXPECT_EQ(StringUtil::MakeStringList(std::vector<int32_t>{}), "");
}

TEST(StringUtil, MergeStringListKeepsFirstThenNewOfSecond) {
    struct Case {
        std::string first, second, expected;
    };
    // Items of the second list are compared with the first list only, not with each other, so
    // "a,b" and "b,c,c" give "a,b,c,c". Repeats inside the first list stay as well. An empty list
    // adds no item, so "" and "x" give "x" without a leading comma.
    const Case cases[] = {
        {"a,b", "b,c,c", "a,b,c,c"},
        {"", "x", "x"},
        {"x", "", "x"},
        {"a,a", "a,b", "a,a,b"},
        {"a,,b", ",c", "a,,b,c"},  // the empty item of the second is already in the first
        {"a", "b", "a,b"},
        {"a,b", "a,b", "a,b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::MergeStringList(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

TEST(StringUtil, DivToLinesCutsIntoPieces) {
    struct Case {
        std::string text;
        int n;
        std::vector<std::string> expected;
    };
    const std::string d65 = Digits(65);
    const std::string d60 = Digits(60);
    // A surrogate pair is never split, so a piece may exceed n by one unit: "a" plus the emoji is
    // three units for n = 2. A length that divides evenly leaves no empty piece at the end, and
    // empty text gives no pieces at all.
    const Case cases[] = {
        {d60, 30, {d60.substr(0, 30), d60.substr(30)}},
        {d65, 30, {d65.substr(0, 30), d65.substr(30, 30), d65.substr(60)}},
        {"abc", 1, {"a", "b", "c"}},
        {"abc", 5, {"abc"}},
        {"", 30, {}},
        {kNi + kHon + kGo, 2, {kNi + kHon, kGo}},
        {"a" + kSmile + "b", 2, {"a" + kSmile, "b"}},  // the pair stays whole
        {kSmile + kSmile, 1, {kSmile, kSmile}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::DivToLines(c.text, c.n), c.expected) << c.text << ' ' << c.n;
    // A piece length of zero or less could never advance through the text, so it is refused with
    // an exception.
    EXPECT_THROW(StringUtil::DivToLines("abc", 0), std::invalid_argument);
    EXPECT_THROW(StringUtil::DivToLines("abc", -3), std::invalid_argument);
}

TEST(StringUtil, DivToLinesToBufferEndsEveryLineWithLineFeed) {
    const std::string d65 = Digits(65);
    const std::string buffer = StringUtil::DivToLinesToBuffer(d65, 30);
    EXPECT_EQ(buffer, d65.substr(0, 30) + "\n" + d65.substr(30, 30) + "\n" + d65.substr(60) + "\n");
    std::vector<size_t> lengths;
    size_t start = 0;
    // After the loop, start is one past the last line feed found. If it equals the buffer size,
    // the last line was ended too.
    for (size_t at; (at = buffer.find('\n', start)) != std::string::npos; start = at + 1) lengths.push_back(at - start);
    EXPECT_EQ(lengths, (std::vector<size_t>{30, 30, 5}));
    EXPECT_EQ(start, buffer.size());  // nothing after the last line feed
    EXPECT_EQ(StringUtil::DivToLinesToBuffer("", 30), "");
}

TEST(StringUtil, CheckWildcardMatchesNodeNames) {
    struct Case {
        std::string text, pattern;
        bool ignoreCase, expected;
    };
    // Spaces around the text are ignored, as " Canvas " shows. With a leading star, a second star
    // at the end is an ordinary character: "*a*" asks for text ending in "a*", so "ba*" matches
    // and "ba" does not.
    const Case cases[] = {
        {"Canvas", "Can*", false, true},   {"Canvas", "*vas", false, true},  {"Canvas", "Ca?vas", false, true},
        {"Canvas", "canvas", false, false}, {"Canvas", "canvas", true, true}, {" Canvas ", "Canvas", false, true},
        {"anything", "*", false, true},     {"ba*", "*a*", false, true},      {"ba", "*a*", false, false},
        {"Cat_x_dog", "Cat*dog", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::CheckWildcard(c.text, c.pattern, c.ignoreCase), c.expected) << c.text << " ~ " << c.pattern;
    try {
        StringUtil::CheckWildcard("abc", "a*b*c", false);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Use A '*' in the string.");
    }
}

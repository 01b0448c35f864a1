/*
 * Pins how CsvUtil turns comma-separated text into values and back. The reading side splits a line
 * into trimmed strings or integers, or picks out one raw field or the rest of the line; the
 * writing side joins items of several types. The two sides do not mirror each other: quotes put on
 * by the writer are plain characters to the reader, so the full round trip is checked with
 * integers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "util/CsvUtil.h"

TEST(CsvUtil, GetALineReadsIntsWithTheSmallestIntAsDefaultError) {
    // A field that is no number becomes the error value and keeps its place, so three fields still
    // give three numbers. The space before 3 does not spoil it.
    EXPECT_EQ(CsvUtil::GetALine("1,x, 3"), (std::vector<int>{1, std::numeric_limits<int>::min(), 3}));
    EXPECT_EQ(CsvUtil::GetALine("1,x", 0), (std::vector<int>{1, 0}));
    EXPECT_TRUE(CsvUtil::GetALine("").empty());
    EXPECT_EQ(CsvUtil::GetALineUInt64("5,y", 7), (std::vector<uint64_t>{5, 7}));
}

TEST(CsvUtil, GetALineStringTrimsAndKeepsEmptyFields) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // The first UTF-8 literal is cut in two before the letter a because a hex escape takes in as
    // many hex digits as follow; joined, \x85a would be read as one escape.
    const Case cases[] = {
        {"a, ,b", {"a", "", "b"}},
        {" x ,y\r", {"x", "y"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"\"q,r\"", {"\"q", "r\""}},  // no quoting on the way in
        // Unicode white space goes too (U+2005, U+0085); U+5005 merely ends in the byte 0x85.
        {"\xE2\x80\x85" "a\xC2\x85,b\xE5\x80\x85", {"a", "b\xE5\x80\x85"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvUtil::GetALineString(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CsvUtil, GetTakesOneUntrimmedField) {
    struct Case {
        std::string text;
        int index;
        std::optional<std::string> expected;
    };
    // An empty field differs from a missing one: "a," has two fields, so index 1 gives an empty
    // string, while index 3 of a three-field line gives nullopt.
    const Case cases[] = {
        {"a, b,c", 1, " b"}, {"a, b,c", 0, "a"}, {"a, b,c", 2, "c"}, {"a, b,c", 3, std::nullopt},
        {"a, b,c", -1, std::nullopt}, {"", 0, std::nullopt}, {"a,,c", 1, ""}, {"a,", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvUtil::Get(c.text, c.index), c.expected) << '"' << c.text << "\" " << c.index;
}

TEST(CsvUtil, GetAllRestKeepsLaterCommas) {
    struct Case {
        std::string text;
        int index;
        std::optional<std::string> expected;
    };
    // The index is the number of commas to skip: index 1 in "a,,c" leaves ",c". Unlike Get, an
    // empty rest counts as missing, so "a,b," at index 2 gives nullopt.
    const Case cases[] = {
        {"a,b,c", 1, "b,c"}, {"a,b,c", 2, "c"}, {"a,b,", 2, std::nullopt}, {"a,b,c", 0, "a,b,c"},
        {"a,b,c", 3, std::nullopt}, {"a,b,c", -1, std::nullopt}, {"", 1, std::nullopt}, {"a,,c", 1, ",c"},
        {"a,b", 1, "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvUtil::GetAllRest(c.text, c.index), c.expected) << '"' << c.text << "\" " << c.index;
}

TEST(CsvUtil, MakeALineJoinsAndQuotesItemsWithCommas) {
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<int>{1, -2, 3}), "1,-2,3");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::string>{"x,y", "z"}), "\"x,y\",z");
    // The comma brings on the outer quotes; the quotes inside are copied as they are, not doubled.
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::string>{"say \"hi\", ok"}), "\"say \"hi\", ok\"");
    // The separator follows a non-empty line only.
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::string>{"", "a"}), "a");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::string>{"a", "", "b"}), "a,,b");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::string>{"a", ""}), "a,");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<int>{}), "");
}

TEST(CsvUtil, MakeALineTextFormsOfOtherItems) {
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<std::optional<int>>{1, std::nullopt, 3}), "1,,3");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<uint64_t>{std::numeric_limits<uint64_t>::max()}), "18446744073709551615");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<int64_t>{std::numeric_limits<int64_t>::min()}), "-9223372036854775808");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<float>{1.5f, 0.1f, -2.0f}), "1.5,0.1,-2");
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<double>{std::numeric_limits<double>::quiet_NaN(),
                                                     -std::numeric_limits<double>::infinity()}),
              "NaN,-Infinity");
    // A null pointer is written like an empty optional: nothing between its commas.
    const char* texts[] = {"p", nullptr, "q"};
    EXPECT_EQ(CsvUtil::MakeALine(texts), "p,,q");
    // A UTF-16 unit is written as its character in UTF-8, here three bytes for U+65E5, not as a
    // number.
    EXPECT_EQ(CsvUtil::MakeALine(std::vector<char16_t>{u'a', u'\u65E5'}), "a,\xE6\x97\xA5");
}

TEST(CsvUtil, IntLineReadsBackWhatItWrote) {
    const std::vector<int> values{0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 42};
    // The error value 5 is not among the values, so a field that failed to read would show. The
    // default error, the smallest int, would hide a failure on that very value.
    EXPECT_EQ(CsvUtil::GetALine(CsvUtil::MakeALine(values), 5), values);
}

// Writing INI text: layout, blocks, the writer machine's steps and limit, and the entries the
// writer refuses because their text would read back with other entries changed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <ostream>
#include <string>

#include "tests/support/ThrownBy.h"
#include "util/IniUtil.h"
#include "util/IniUtilControl.h"
#include "tests/support/Numbered.h"

namespace {

IniTable Table(std::initializer_list<std::pair<const std::string, IniEntry>> entries) { return IniTable(entries); }
IniEntry Cat(IniCategory entries) { return std::make_shared<IniCategory>(std::move(entries)); }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

// --- Layout ----------------------------------------------------------------------------------

TEST(IniWrite, TopLevelFirstThenEachCategoryUnderItsHeader) {
    // v and w are written together at the top although c and d stand between them in the table: a
    // line after a header would belong to that header's category.
    const IniTable t = Table({{"v", "x"}, {"c", Cat({{"y", "1"}, {"z", "2"}})}, {"d", Cat({{"q", "3"}})}, {"w", "y"}});
    EXPECT_EQ(IniUtil::MakeOutput(t, "\n"), "v=x\nw=y\n[c]\n\ny=1\nz=2\n[d]\n\nq=3\n");
}

TEST(IniWrite, SingleCategoryExample) {
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"v", "x"}, {"c", Cat({{"y", "1"}})}}), "\n"), "v=x\n[c]\n\ny=1\n");
}

TEST(IniWrite, NewLineArgumentHasNoEffect) {
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"a", "1"}, {"b", "2"}}), "\r\n"), "a=1\nb=2\n");
}

struct OneValueCase {
    // Becomes the end of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    std::string value, expected;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const OneValueCase& c, std::ostream* os) { *os << c.name; }

class IniWriteValue : public ::testing::TestWithParam<OneValueCase> {};

TEST_P(IniWriteValue, GivesItsLines) {
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"k", GetParam().value}}), "\n"), GetParam().expected);
}

// Trailing line ends do not count when the form is chosen, so "x\n" stays on one line. A block is
// used when more than 40 units remain or a line break is left inside. The emoji takes two units:
// 20 of them make 40 and fit, 21 make 42 and do not. A block does keep its trailing line ends,
// which is why "a\nb\n" has an empty line before the closing mark.
INSTANTIATE_TEST_SUITE_P(
    Values, IniWriteValue,
    ::testing::Values(
        OneValueCase{"FortyCharactersOnOneLine", std::string(40, 'v'), "k=" + std::string(40, 'v') + "\n"},
        OneValueCase{"FortyOneCharactersAsBlock", std::string(41, 'v'), "k=@@@\n" + std::string(41, 'v') + "\n@@@\n\n"},
        // The limit counts 16-bit characters, not bytes.
        OneValueCase{"FortyJapaneseOnOneLine", Repeat("ハ", 40), "k=" + Repeat("ハ", 40) + "\n"},
        OneValueCase{"FortyOneJapaneseAsBlock", Repeat("ハ", 41), "k=@@@\n" + Repeat("ハ", 41) + "\n@@@\n\n"},
        OneValueCase{"TwentySurrogatePairsOnOneLine", Repeat("🐹", 20), "k=" + Repeat("🐹", 20) + "\n"},
        OneValueCase{"TwentyOneSurrogatePairsAsBlock", Repeat("🐹", 21), "k=@@@\n" + Repeat("🐹", 21) + "\n@@@\n\n"},
        OneValueCase{"TrailingLfDroppedOnOneLine", "x\n", "k=x\n"},
        OneValueCase{"TrailingCrLfDroppedOnOneLine", "x\r\n\r\n", "k=x\n"},
        OneValueCase{"LineBreakMakesBlock", "a\nb", "k=@@@\na\nb\n@@@\n\n"},
        OneValueCase{"BlockKeepsTrailingLineEnds", "a\nb\n", "k=@@@\na\nb\n\n@@@\n\n"},
        OneValueCase{"EmptyValue", "", "k=\n"},
        OneValueCase{"IndentedMarkInBlockIsKept", "a\n @@@", "k=@@@\na\n @@@\n@@@\n\n"},
        OneValueCase{"MarkInsideOneLineIsKept", "x@@@", "k=x@@@\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWrite, MissingValueIsWrittenEmpty) {
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"m", IniEntry{}}, {"n", "1"}}), "\n"), "m=\nn=1\n");
}

TEST(IniWrite, EmptyCategoryIsNotWritten) {
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"c", Cat({})}}), "\n"), "");
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"a", "1"}, {"c", Cat({})}, {"n", IniCategoryPtr{}}}), "\n"), "a=1\n");
}

TEST(IniWrite, CallersTableIsLeftAsItWas) {
    const IniTable t = Table({{"a", "1"}, {"c", Cat({{"x", "1"}})}});
    const IniTable before = t;
    IniUtil::MakeOutput(t, "\n");
    EXPECT_TRUE(IniUtil::Compare(t, before));
}

TEST(IniWrite, FailuresThrowTheirTexts) {
    EXPECT_EQ(ThrownBy([] { IniUtil::MakeOutput(std::optional<IniTable>{}, "\n"); }),
              "Unexpected! {FC722942-EE60-4964-B5B8-19FA45F172F2}");
    // With an empty key there is no name to report, so the message carries the value instead, at
    // the top level as well as inside a category.
    EXPECT_EQ(ThrownBy([] { IniUtil::MakeOutput(Table({{"", "val"}}), "\n"); }),
              "Unexpected {5B9E168F-6D21-4EC1-A648-A2D58F87FAF5} val=val");
    EXPECT_EQ(ThrownBy([] { IniUtil::MakeOutput(Table({{"c", Cat({{"", "in"}})}}), "\n"); }),
              "Unexpected {5B9E168F-6D21-4EC1-A648-A2D58F87FAF5} val=in");
    // A list element has one '=' between category and key. "a=b=c" has two and cannot be split
    // into that pair.
    EXPECT_EQ(ThrownBy([] { IniUtil::MakeOutput(Table({{"a", "1"}}), {"a=b=c"}, "\n"); }), "Unexpected! 2331");
}

// --- Following a key order list --------------------------------------------------------------

struct OrderCase {
    const char* name;
    IniTable table;
    // An element is "category=key", "=key" for a top-level entry, "" for an empty line, or a
    // comment starting with ';'.
    IniUtil::OrderList order;
    std::string expected;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class IniWriteOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(IniWriteOrder, FollowsTheList) {
    EXPECT_EQ(IniUtil::MakeOutput(GetParam().table, GetParam().order, "\n"), GetParam().expected);
}

// The list sets the order but cannot lose entries: what it leaves out is written where its section
// ends. With the list =a, c=x the unlisted z goes out just before [c]. With c=y, "", d=q the
// category c is closed when d begins, so x=1 comes after the empty line and before [d]. A listed
// entry that the table does not have is passed over without a line or an error. The comment's CR
// is kept, and a line feed follows it.
INSTANTIATE_TEST_SUITE_P(
    Lists, IniWriteOrder,
    ::testing::Values(
        OrderCase{"BlankAndCommentElements", Table({{"a", "1"}}), {"; hello\r", "", "=a"}, "; hello\r\n\na=1\n"},
        OrderCase{"ListedOrderWins", Table({{"a", "1"}, {"b", "2"}}), {"=b", "=a"}, "b=2\na=1\n"},
        OrderCase{"AbsentEntriesSkipped", Table({{"a", "1"}}), {"=gone", "c=gone", "=a"}, "a=1\n"},
        OrderCase{"UnlistedTopLevelBeforeFirstHeader", Table({{"a", "1"}, {"z", "2"}, {"c", Cat({{"x", "1"}})}}),
                  {"=a", "c=x"}, "a=1\nz=2\n[c]\n\nx=1\n"},
        OrderCase{"UnlistedCategoryEntriesAtItsEnd", Table({{"c", Cat({{"x", "1"}, {"y", "2"}})}, {"d", Cat({{"q", "3"}})}}),
                  {"c=y", "", "d=q"}, "[c]\n\ny=2\n\nx=1\n[d]\n\nq=3\n"},
        // None of the category's listed entries is there: its rest still gets its header.
        OrderCase{"RestOfCategoryWithoutListedEntryGetsHeader", Table({{"c", Cat({{"y", "1"}})}}), {"c=x"},
                  "[c]\n\ny=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The machine -----------------------------------------------------------------------------

struct StepCase {
    const char* name;
    IniTable table;
    IniUtil::OrderList order;
    // The number of update calls from Start until IsEnd, written as 8 for an empty list plus the
    // cost of each element.
    int steps;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class IniWriterSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(IniWriterSteps, OneStateAStep) {
    IniUtilControl writer(&GetParam().table, GetParam().order, "\n");
    writer.Start();
    int steps = 0;
    // The bound is far above the 29 steps of the longest case; it ends the loop if the machine
    // does not finish, and the count then fails the check.
    while (!writer.IsEnd() && steps < 1000) {
        writer.update();
        ++steps;
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// Start and end cost 8 steps together, and entries outside the list add none: a and x in the first
// case are written within those 8. An empty line costs 4, a comment 5, an absent top-level entry 9
// and a written one 10. The first element of a new category costs one step more, 10 or 11. Listing
// c=x and then c=y gives 8 + 11 + 10 = 29, since the second stays in the same category. The limit
// tests below build on these costs.
INSTANTIATE_TEST_SUITE_P(
    Costs, IniWriterSteps,
    ::testing::Values(StepCase{"EmptyList", Table({{"a", "1"}, {"c", Cat({{"x", "1"}})}}), {}, 8},
                      StepCase{"EmptyElement", Table({}), {""}, 8 + 4},
                      StepCase{"Comment", Table({}), {";c"}, 8 + 5},
                      StepCase{"TopLevelAbsent", Table({}), {"=a"}, 8 + 9},
                      StepCase{"TopLevelWritten", Table({{"a", "1"}}), {"=a"}, 8 + 10},
                      StepCase{"NewCategoryAbsent", Table({}), {"c=x"}, 8 + 10},
                      StepCase{"NewCategoryWritten", Table({{"c", Cat({{"x", "1"}})}}), {"c=x"}, 8 + 11},
                      StepCase{"SameCategoryWritten", Table({{"c", Cat({{"x", "1"}, {"y", "1"}})}}), {"c=x", "c=y"},
                               8 + 11 + 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriterLimit, FinishesWithinTheLimit) {
    // 8 + 4 * 24994 + 5 * 3 = 99,999 steps.
    IniUtil::OrderList order(24994, "");
    // Empty elements alone give totals divisible by 4, so three comments of 5 steps are added to
    // reach the odd number just under the limit.
    order.insert(order.end(), 3, ";c");
    const std::string out = IniUtil::MakeOutput(IniTable{}, order, "\n");
    EXPECT_EQ(out, std::string(24994, '\n') + ";c\n;c\n;c\n");
}

TEST(IniWriterLimit, HundredThousandStepsThrowUnexpected) {
    // 8 + 4 * 24998 = 100,000 steps: S_END would be entered by the last allowed step, and the
    // check before a step never sees it.
    const IniUtil::OrderList order(24998, "");
    EXPECT_EQ(ThrownBy([&] { IniUtil::MakeOutput(IniTable{}, order, "\n"); }), "Unexpected.");
}

// --- Refused entries -------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    IniTable table;
    // The full text, down to the key. For a bad category name that key is the one of the entry
    // inside it, here x, not the category.
    std::string message;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class IniWriteRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IniWriteRefused, ThrowsNamingTheKey) {
    EXPECT_EQ(ThrownBy([this] { IniUtil::MakeOutput(GetParam().table, "\n"); }), GetParam().message);
}

// A short value must not read "@@@" after trimming, nor may a block line once its trailing blanks
// are gone. "@@@" plus 40 blanks is 43 units, so it becomes a block whose first line would already
// close it. Under the key a=b the opening mark would be read as part of the value b=@@@, and the
// block's line x=2 would turn into an entry of its own. Keys are compared as they read back,
// trimmed and cut at the first '=', so "a", "a " and "a=b" clash. A top-level " c" likewise takes
// the name of category c.
INSTANTIATE_TEST_SUITE_P(
    Entries, IniWriteRefused,
    ::testing::Values(
        RefusedCase{"OneLineBlockMark", Table({{"k", "@@@"}}), "Unexpected! A one-line value \"@@@\" would open a block. key=k"},
        RefusedCase{"OneLineBlockMarkAfterTrimming", Table({{"k", " @@@\t\n"}}),
                    "Unexpected! A one-line value \"@@@\" would open a block. key=k"},
        RefusedCase{"BlockLineMark", Table({{"k", "a\n@@@\nb"}}), "Unexpected! A block line \"@@@\" would close the block early. key=k"},
        RefusedCase{"BlockLineMarkWithTrailingBlanks", Table({{"c", Cat({{"k", "a\n@@@ \r\nb"}})}}),
                    "Unexpected! A block line \"@@@\" would close the block early. key=k"},
        RefusedCase{"LongValueStartingWithMark", Table({{"k", "@@@" + std::string(40, ' ')}}),
                    "Unexpected! A block line \"@@@\" would close the block early. key=k"},
        RefusedCase{"KeyBeginsWithBracket", Table({{"[c]x", "1"}}), "Unexpected! The key begins with '[' or ';'. key=[c]x"},
        RefusedCase{"KeyBeginsWithSemicolon", Table({{";k", "1"}}), "Unexpected! The key begins with '[' or ';'. key=;k"},
        RefusedCase{"KeyHoldsLineFeed", Table({{"a\n[c]", "1"}}), "Unexpected! The key holds a line feed. key=a\n[c]"},
        RefusedCase{"CategoryHoldsBracket", Table({{"c]d", Cat({{"x", "1"}})}}),
                    "Unexpected! The category name holds ']', '=' or a line feed: c]d. key=x"},
        RefusedCase{"CategoryHoldsLineFeed", Table({{"c\nd", Cat({{"x", "1"}})}}),
                    "Unexpected! The category name holds ']', '=' or a line feed: c\nd. key=x"},
        // Mends beyond the issue's list: each of these texts would read back with other entries
        // changed, or not read back at all.
        RefusedCase{"CategoryHoldsEquals", Table({{"a=b", Cat({{"x", "1"}})}}),
                    "Unexpected! The category name holds ']', '=' or a line feed: a=b. key=x"},
        RefusedCase{"EmptyCategoryName", Table({{"", Cat({{"x", "1"}})}}), "Unexpected! An empty category name cannot be written. key=x"},
        RefusedCase{"BlockUnderKeyWithEquals", Table({{"a=b", "1\nx=2"}}),
                    "Unexpected! The key holds '=' or is blank, so its block would not open. key=a=b"},
        RefusedCase{"BlockUnderBlankKey", Table({{" ", "1\nx=2"}}),
                    "Unexpected! The key holds '=' or is blank, so its block would not open. key= "},
        RefusedCase{"KeysReadingBackAlike", Table({{"a", "1"}, {"a ", "2"}}), "Unexpected! Another key reads back as the same key. key=a "},
        RefusedCase{"KeyWithEqualsReadingBackAlike", Table({{"a", "1"}, {"a=b", "2"}}),
                    "Unexpected! Another key reads back as the same key. key=a=b"},
        RefusedCase{"TopLevelKeyReadingBackAsCategory", Table({{" c", "1"}, {"c", Cat({{"x", "1"}})}}),
                    "Unexpected! The category name is taken: c. key=x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriteOrderLimits, TopLevelEntriesAreGoneBeforeTheFirstHeader) {
    // The first category element writes every remaining top-level entry, so a later top-level
    // element finds nothing and no top-level line can follow a header.
    const IniTable t = Table({{"b", "1"}, {"c", Cat({{"x", "1"}})}});
    EXPECT_EQ(IniUtil::MakeOutput(t, {"c=x", "=b"}, "\n"), "b=1\n[c]\n\nx=1\n");
}

TEST(IniWriteAccepted, HarmlessOddEntriesStillWrite) {
    // These change only their own entry on reading back, as the format has always done.
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"a=b", "1"}}), "\n"), "a=b=1\n");
    EXPECT_EQ(IniUtil::MakeOutput(Table({{" a ", " v "}}), "\n"), " a = v \n");
    // With two filled values this pair of keys is refused, as in KeysReadingBackAlike. Here the
    // empty one disappears on reading and leaves the name free.
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"a", ""}, {"a ", "x"}}), "\n"), "a=\na =x\n");  // a= reads as nothing
    EXPECT_EQ(IniUtil::MakeOutput(Table({{"c", Cat({{"x", "1"}})}, {"d", Cat({{"x", "2"}})}}), "\n"),
              "[c]\n\nx=1\n[d]\n\nx=2\n");
}

// --- Round trip ------------------------------------------------------------------------------

namespace {

// Values the format holds (no white space at their ends, no empty leading block lines) except
// for the empty ones, which the reader does not read back.
std::string SampleValue(int i) {
    switch (i % 6) {
    case 0: return "line " + std::to_string(i) + "\n\n  indented\nハムスターの名前 " + std::to_string(i);
    // 11 + 50 characters plus the number make at least 62, over the limit of 40, so this becomes a
    // block of a single line.
    case 1: return "long value " + std::string(50, static_cast<char>('a' + i % 26)) + std::to_string(i);
    case 2: return Numbered("ひまわりの種", i);
    case 3: return "";
    case 4: return std::to_string(i * 1.5);
    default: return "a=b;[c] " + std::to_string(i);
    }
}

} // namespace

TEST(IniRoundTrip, WrittenTableReadsBackEqual) {
    IniTable table;
    for (int i = 0; i < 120; ++i) IniUtil::Add(table, "", Numbered("key", i), SampleValue(i));
    // Five categories reuse the keys k0 to k59. The shift by one gives k0 another kind of value
    // than key0 has, and the empty values fall on k2, k8 and so on.
    for (const std::string cat : {"food", "cage", "あいさつ", "toys", "日記"})
        for (int i = 0; i < 60; ++i) IniUtil::Add(table, cat, Numbered("k", i), SampleValue(i + 1));

    const std::string text = IniUtil::MakeOutput(table, "\n");
    const auto back = IniUtil::CreateHashtable(text);
    ASSERT_TRUE(back.has_value());

    // Empty values are written as key= and are absent after reading; everything else comes back.
    IniTable expected = table;
    for (auto it = expected.begin(); it != expected.end();) {
        // TextOf gives null for a category, so v is checked first, and categories stay for the
        // next loop. erase returns the following entry, so the iterator is advanced by hand just
        // where nothing was erased.
        if (const std::string* v = IniUtil::TextOf(it->second); v && v->empty()) it = expected.erase(it);
        else ++it;
    }
    for (auto& [name, entry] : expected) {
        if (!IniUtil::IsCategory(entry)) continue;
        // The assignment from table copied the pointers to the categories, not their contents.
        // Erasing through such a pointer would change table as well, so a new category is filled
        // and put in its place.
        auto copy = std::make_shared<IniCategory>(*IniUtil::CategoryOf(entry));
        std::erase_if(*copy, [](const auto& kv) { return kv.second.empty(); });
        entry = copy;
    }
    // One in six of the 120 top-level values is empty, which leaves 100, and the five categories
    // make 105. This keeps the comparison below from passing on nearly empty tables.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_TRUE(IniUtil::Compare(*back, expected));
    // 3 % 6 picks the empty value for key3, so its line is in the text but no value is found. k0
    // in the category was given SampleValue(0 + 1).
    EXPECT_EQ(IniUtil::GetValue("key3", text), std::nullopt);
    EXPECT_EQ(IniUtil::GetValue("日記", "k0", text), SampleValue(1));
}

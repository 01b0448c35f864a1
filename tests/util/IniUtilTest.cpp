// Reading INI text, lookups, table changes and the text form of Add.
#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

#include "tests/support/ThrownBy.h"
#include "util/IniUtil.h"

namespace {

// Spelling out the pair type lets the cases nest plain braces, in which a text or the result of
// Cat converts to an IniEntry.
IniTable Table(std::initializer_list<std::pair<const std::string, IniEntry>> entries) { return IniTable(entries); }
// Allocates a new category per call, so two tables built from equal content hold different
// pointers. A comparison of them can succeed only by looking inside the categories.
IniEntry Cat(IniCategory entries) { return std::make_shared<IniCategory>(std::move(entries)); }

// Lets callers that don't care about the order list leave it out; the list then goes into a local
// scratch list. If no table comes back, the text is reported as a failure and an empty table
// returned, so the caller's own comparisons still run. An exception from the reader passes
// straight through.
IniTable Read(const std::string& text, IniUtil::OrderList* order = nullptr) {
    IniUtil::OrderList scratch;
    auto table = IniUtil::CreateHashtableWithOrderList(text, order ? *order : scratch);
    EXPECT_TRUE(table.has_value()) << text;
    return table.value_or(IniTable{});
}

} // namespace

// --- Reading ---------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    IniTable expected;
    // Expected layout of the text, in line order: "category=key" for an entry, with nothing before
    // '=' at the top level, "" for an empty line, and a comment line as it stands. Headers and
    // skipped lines leave no element, so "[c]\n\nx=1" gives {"", "c=x"}.
    IniUtil::OrderList order;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Keeps no state of its own. Each ReadCase runs as a separate test, so one failing text doesn't
// hide the others.
class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesTableAndOrderList) {
    const ReadCase& c = GetParam();
    // The leftover element must be gone afterwards, which shows that the reader empties the list
    // it is given instead of appending to it.
    IniUtil::OrderList order{"stale"};
    const IniTable table = Read(c.text, &order);
    // Compare is needed here because the expected categories are separate allocations; what counts
    // is their content.
    EXPECT_TRUE(IniUtil::Compare(table, c.expected));
    EXPECT_EQ(order, c.order);
}

// Lines are split at LF and the CR goes when the value is trimmed, so "a=1\r\nb=2\r\n" yields two
// entries and a last empty piece, listed as "". An '=' as the very last character skips the line,
// yet one blank or CR after it is enough for an empty value. A value of @@@ opens a block that
// runs to a line starting with @@@: "one", "", "two  " become "one\n\ntwo", trimmed at the end but
// not at the start. Without a closing mark, @@@ stays the plain value and the following lines are
// read as usual.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniRead,
    ::testing::Values(
        ReadCase{"CrLfLines", "a=1\r\nb=2\r\n", Table({{"a", "1"}, {"b", "2"}}), {"=a", "=b", ""}},
        ReadCase{"EqualsLastIsSkipped", "a=", Table({}), {}},
        ReadCase{"BlankAfterEqualsIsEmptyValue", "a= ", Table({{"a", ""}}), {"=a"}},
        ReadCase{"CrAfterEqualsIsEmptyValue", "a=\r", Table({{"a", ""}}), {"=a"}},
        ReadCase{"KeyAndValueTrimmed", " k \t= v \r", Table({{"k", "v"}}), {"=k"}},
        ReadCase{"UnicodeWhiteSpaceTrimmed", "k=\u3000値\u00a0", Table({{"k", "値"}}), {"=k"}},
        ReadCase{"EmptyKeyOrNoEqualsSkipped", "=v\nplain\n  =w", Table({}), {}},
        ReadCase{"OnlyFirstEqualsSplits", "k=a=b", Table({{"k", "a=b"}}), {"=k"}},
        ReadCase{"Category", "[c]\n\nx=1", Table({{"c", Cat({{"x", "1"}})}}), {"", "c=x"}},
        ReadCase{"HeaderWithCr", "[c]\r\nx=1", Table({{"c", Cat({{"x", "1"}})}}), {"c=x"}},
        ReadCase{"EmptyCategoryKept", "a=1\n[c]", Table({{"a", "1"}, {"c", Cat({})}}), {"=a"}},
        ReadCase{"ShortHeadersSkippedAtTop", "[]\n[c\ny=1", Table({{"y", "1"}}), {"=y"}},
        ReadCase{"ShortHeadersKeepCategory", "[d]\n[]\n[c\ny=1", Table({{"d", Cat({{"y", "1"}})}}), {"d=y"}},
        // Two 16-bit characters, four bytes: still too short for a header.
        ReadCase{"HeaderLengthCountsCharacters", "[あ\ny=1", Table({{"y", "1"}}), {"=y"}},
        ReadCase{"JapaneseCategory", "[あ]\ny=1", Table({{"あ", Cat({{"y", "1"}})}}), {"あ=y"}},
        ReadCase{"HeaderLineIsAlsoEntry", "[c]x=1", Table({{"c", Cat({{"[c]x", "1"}})}}), {"c=[c]x"}},
        ReadCase{"CommentKeptUnchanged", "; note\r\na=1", Table({{"a", "1"}}), {"; note\r", "=a"}},
        ReadCase{"Block", "k=@@@\none\n\ntwo  \n@@@\nz=2", Table({{"k", "one\n\ntwo"}, {"z", "2"}}), {"=k", "=z"}},
        ReadCase{"BlockLeadingEmptyLinesVanish", "k=@@@\n\none\n@@@", Table({{"k", "one"}}), {"=k"}},
        ReadCase{"BlockKeepsLeadingBlanksOfLines", "k=@@@\n  x\r\n@@@  \r", Table({{"k", "  x"}}), {"=k"}},
        ReadCase{"IndentedMarkDoesNotClose", "k=@@@\na\n @@@\n@@@", Table({{"k", "a\n @@@"}}), {"=k"}},
        ReadCase{"UnclosedBlockReadsOn", "k=@@@\nx=1", Table({{"k", "@@@"}, {"x", "1"}}), {"=k", "=x"}},
        ReadCase{"BlockOpenerAsLastLine", "k=@@@", Table({{"k", "@@@"}}), {"=k"}},
        ReadCase{"BlockOpenerBeforeFinalLf", "k=@@@\n", Table({{"k", "@@@"}}), {"=k", ""}},
        ReadCase{"BlockInCategory", "[c]\nk= @@@ \na\nb\n@@@\n\ny=2",
                 Table({{"c", Cat({{"k", "a\nb"}, {"y", "2"}})}}), {"c=k", "", "c=y"}},
        ReadCase{"SameKeyInTwoTables", "x=0\n[c]\nx=1\n[d]\nx=2",
                 Table({{"x", "0"}, {"c", Cat({{"x", "1"}})}, {"d", Cat({{"x", "2"}})}}), {"=x", "c=x", "d=x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty text is not the same as text without usable entries: "a=" gives an empty table, "" gives
// none at all. The order list is cleared in both cases.
TEST(IniReadFailure, EmptyTextGivesNoTableAndAnEmptyList) {
    IniUtil::OrderList order{"stale"};
    EXPECT_FALSE(IniUtil::CreateHashtableWithOrderList("", order).has_value());
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(IniUtil::CreateHashtable("").has_value());
}

TEST(IniReadFailure, DuplicateNamesFailTheRead) {
    // Top-level keys and category names share one table, so "a=1\n[a]" collides just like a
    // repeated key. The last text shows that a category can't be reopened after another one has
    // begun.
    for (const char* text : {"a=1\na=2", "[c]\n[c]", "a=1\n[a]", "[c]\nx=1\nx=2", "[c]\nx=1\n[d]\n[c]"}) {
        EXPECT_THROW(IniUtil::CreateHashtable(text), std::runtime_error) << text;
        EXPECT_EQ(IniUtil::TryCreateHashtable(text), std::nullopt) << text;  // refused: no table
    }
    // The counterpart to the refusals above: with unique names the Try form gives a table, and its
    // optional can go straight into a lookup.
    EXPECT_EQ(IniUtil::GetValueFromHashtable("a", IniUtil::TryCreateHashtable("a=1")), "1");
}

// --- Lookups ---------------------------------------------------------------------------------

TEST(IniLookup, EmptyTextGivesMissingValues) {
    // With two arguments the call takes key and text and looks at the top level; with three, the
    // category comes first.
    EXPECT_EQ(IniUtil::GetValue("a", ""), std::nullopt);
    EXPECT_EQ(IniUtil::GetValue("c", "a", ""), std::nullopt);
    // Written out as a number, the most negative finite double, while the next check uses the
    // named constant. Callers have to compare with this value to notice a missing number.
    EXPECT_EQ(IniUtil::GetDoubleValue("a", ""), -1.7976931348623157e308);
    EXPECT_EQ(IniUtil::GetDoubleValue("c", "a", ""), IniUtil::kNoDouble);
}

TEST(IniLookup, ValuesOfBothLevels) {
    const std::string text = "t=top\nn=1,234.5\n[c]\nx=in\nd=-2.5e1\n";
    EXPECT_EQ(IniUtil::GetValue("t", text), "top");
    EXPECT_EQ(IniUtil::GetValue("x", text), std::nullopt);  // inside a category, not top-level
    EXPECT_EQ(IniUtil::GetValue("c", "x", text), "in");
    EXPECT_EQ(IniUtil::GetValue("c", "t", text), std::nullopt);
    EXPECT_EQ(IniUtil::GetValue("c", text), std::nullopt);  // a category is no value text
    EXPECT_EQ(IniUtil::GetValue("t", "x", text), std::nullopt);  // a value is no category
    // The comma counts as a thousands separator, so "1,234.5" reads as 1234.5.
    EXPECT_DOUBLE_EQ(IniUtil::GetDoubleValue("n", text), 1234.5);
    // An exponent is accepted too: -2.5e1 is -2.5 times 10.
    EXPECT_DOUBLE_EQ(IniUtil::GetDoubleValue("c", "d", text), -25.0);
    // Text that is no number gives the same result as a missing key, so the two can't be told
    // apart by the return value.
    EXPECT_EQ(IniUtil::GetDoubleValue("t", text), IniUtil::kNoDouble);
    EXPECT_EQ(IniUtil::GetDoubleValue("c", "x", text), IniUtil::kNoDouble);
}

TEST(IniLookup, TableLookupsTolerateMissingPieces) {
    const std::optional<IniTable> none;
    // The entry m is present but default-made, holding neither text nor category. Looking it up
    // must give a missing value, not an empty text.
    const IniTable t = Table({{"v", "2.5"}, {"m", IniEntry{}}, {"c", Cat({{"k", "1"}})}});
    EXPECT_EQ(IniUtil::GetValueFromHashtable("v", none), std::nullopt);
    EXPECT_EQ(IniUtil::GetValueFromHashtable("c", "k", none), std::nullopt);
    EXPECT_EQ(IniUtil::GetValueFromHashtable("m", t), std::nullopt);
    EXPECT_EQ(IniUtil::GetValueFromHashtable("c", "k", t), "1");
    EXPECT_EQ(IniUtil::GetValueFromHashtable("v", "k", t), std::nullopt);
    // The last argument is the fallback. It is returned for an absent key and for an absent table,
    // but a value that parses wins over it.
    EXPECT_EQ(IniUtil::GetDoubleFromHashtable("v", t, 9.0), 2.5);
    EXPECT_EQ(IniUtil::GetDoubleFromHashtable("absent", t, 9.0), 9.0);
    EXPECT_EQ(IniUtil::GetDoubleFromHashtable("v", none, 9.0), 9.0);
}

TEST(IniLookup, ParsedValuesByType) {
    // Conversion to int cuts towards zero, so 2.9 gives 2 and -2.9 gives -2, where rounding down
    // would give -3. A number beyond the range stops at the limit: 1e10 becomes 2147483647.
    const IniTable t = Table({{"i", "7"}, {"f", "2.9"}, {"n", "-2.9"}, {"big", "1e10"}, {"s", "abc"}});
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("i", t), 7);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("f", t), 2);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("n", t), -2);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("big", t), 2147483647);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("s", t), 0);
    // Absent keys and unreadable text both give 0, so a caller can't distinguish them from a
    // stored 0.
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("absent", t), 0);
    EXPECT_FLOAT_EQ(IniUtil::GetParsedValueFromHashtable<float>("f", t), 2.9f);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<float>("s", t), 0.0f);
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<int>("i", std::optional<IniTable>{}), 0);
    // For a type that isn't parsed, the result is that type's default value, even though the key
    // exists and holds "7".
    EXPECT_EQ(IniUtil::GetParsedValueFromHashtable<std::string>("i", t), "");
}

TEST(IniLookup, CategoryTableOfText) {
    const std::string text = "v=1\n[c]\nx=1";
    const IniCategoryPtr c = IniUtil::CreateHashtable(text, "c");
    // Has to stop the test on failure, because the next check dereferences the pointer.
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (IniCategory{{"x", "1"}}));
    // A top-level value, an unknown name and an empty text all end in an empty pointer, so callers
    // need one test for the three cases.
    EXPECT_FALSE(IniUtil::CreateHashtable(text, "v"));
    EXPECT_FALSE(IniUtil::CreateHashtable(text, "absent"));
    EXPECT_FALSE(IniUtil::CreateHashtable("", "c"));
}

// --- Changing and comparing tables -----------------------------------------------------------

TEST(IniChange, AddSetsValuesAtBothLevels) {
    IniTable t = Table({{"v", "1"}, {"c", Cat({{"x", "1"}})}});
    // The steps build on one another in the same table: y joins the existing category c, and the
    // next call creates d because no such name exists yet.
    EXPECT_TRUE(IniUtil::Add(t, "c", "y", "2"));
    EXPECT_TRUE(IniUtil::Add(t, "d", "z", "3"));
    EXPECT_FALSE(IniUtil::Add(t, "v", "k", "4"));  // the name holds a value
    // An empty category name addresses the top level, and an existing value is overwritten, here
    // "1" by "5".
    EXPECT_TRUE(IniUtil::Add(t, "", "v", "5"));
    EXPECT_TRUE(IniUtil::Compare(t, Table({{"v", "5"}, {"c", Cat({{"x", "1"}, {"y", "2"}})}, {"d", Cat({{"z", "3"}})}})));
    EXPECT_TRUE(IniUtil::Add(t, "", "c", "6"));  // a top-level value replaces a whole category
    EXPECT_EQ(IniUtil::GetValueFromHashtable("c", t), "6");
}

TEST(IniChange, DelRemovesValuesAndEmptiedCategories) {
    IniTable t = Table({{"v", "1"}, {"c", Cat({{"x", "1"}, {"y", "2"}})}, {"d", Cat({{"z", "3"}})}});
    // The first three calls find nothing to remove: an unknown key, a value used as a category,
    // and an unknown top-level name. They return false, and the final comparison shows that v
    // survived them.
    EXPECT_FALSE(IniUtil::Del(t, "c", "absent"));
    EXPECT_FALSE(IniUtil::Del(t, "v", "x"));
    EXPECT_FALSE(IniUtil::Del(t, "", "absent"));
    // Leaves y behind, so c still exists. Removing y next empties the category, which then
    // disappears from the table as well.
    EXPECT_TRUE(IniUtil::Del(t, "c", "x"));
    EXPECT_TRUE(IniUtil::Del(t, "c", "y"));
    EXPECT_FALSE(t.contains("c"));
    // With an empty category name the call removes a top-level entry of either kind, so d goes as
    // a whole although z is still in it.
    EXPECT_TRUE(IniUtil::Del(t, "", "d"));
    EXPECT_TRUE(IniUtil::Compare(t, Table({{"v", "1"}})));
}

TEST(IniChange, CompareIsDeep) {
    const std::optional<IniTable> none;
    const IniTable a = Table({{"v", "1"}, {"c", Cat({{"x", "1"}})}});
    EXPECT_TRUE(IniUtil::Compare(none, none));
    // An absent table equals another absent one but not an empty table, the same distinction the
    // reader makes for empty text.
    EXPECT_FALSE(IniUtil::Compare(none, IniTable{}));
    EXPECT_TRUE(IniUtil::Compare(IniTable{}, IniTable{}));
    EXPECT_TRUE(IniUtil::Compare(a, Table({{"v", "1"}, {"c", Cat({{"x", "1"}})}})));
    EXPECT_FALSE(IniUtil::Compare(a, Table({{"v", "1"}, {"c", Cat({{"x", "2"}})}})));
    EXPECT_FALSE(IniUtil::Compare(a, Table({{"v", "1"}, {"c", "x"}})));
    EXPECT_FALSE(IniUtil::Compare(a, Table({{"v", "1"}, {"d", Cat({{"x", "1"}})}})));
    // A default-made entry differs from an empty text, although both lack visible content.
    EXPECT_FALSE(IniUtil::Compare(Table({{"m", IniEntry{}}}), Table({{"m", ""}})));
}

// --- Add on text -----------------------------------------------------------------------------

struct TextAddCase {
    const char* name;
    // An empty category means the top level. The expected text is the whole rewritten text,
    // including line breaks that the writer adds.
    std::string text, category, key, value, expected;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const TextAddCase& c, std::ostream* os) { *os << c.name; }

class IniTextAdd : public ::testing::TestWithParam<TextAddCase> {};

TEST_P(IniTextAdd, RewritesFollowingTheLayout) {
    const TextAddCase& c = GetParam();
    EXPECT_EQ(IniUtil::Add(c.text, c.category, c.key, c.value), c.expected);
}

// The output can be traced through the order list. "[c]\n\na=1\n" is listed as "", "c=a", "". The
// first "" becomes an empty line, "c=a" brings out the header with an empty line of its own and
// then a=1, the last "" gives another empty line, and b=2 follows. That is why the empty line ends
// up before "[c]". In the same way "v=1\n" comes back as "v=1\n\n" even though the add was
// refused.
INSTANTIATE_TEST_SUITE_P(
    Layouts, IniTextAdd,
    ::testing::Values(
        TextAddCase{"NewKeyAfterCategoryLayout", "[c]\n\na=1\n", "c", "b", "2", "\n[c]\n\na=1\n\nb=2\n"},
        TextAddCase{"EmptyText", "", "", "k", "v", "k=v\n"},
        TextAddCase{"EmptyTextNewCategory", "", "c", "k", "v", "[c]\n\nk=v\n"},
        TextAddCase{"TopLevelKeyBeforeFirstHeader", "; head\na=1\n[c]\nx=1", "", "b", "2",
                    "; head\na=1\nb=2\n[c]\n\nx=1\n"},
        TextAddCase{"ReplacesInPlace", "a=1\n\n[c]\nx=1\ny=2\n", "c", "x", "9", "a=1\n\n[c]\n\nx=9\ny=2\n\n"},
        TextAddCase{"ValueUnderCategoryNameChangesNothing", "v=1\n", "v", "k", "2", "v=1\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniTextAddFailure, CategoryNameWithEqualsFailsInsteadOfCuttingTheText) {
    // "[a=b]" names a category whose order elements hold two '=': the writer cannot follow them
    // and stops; no partial text comes back.
    EXPECT_EQ(ThrownBy([] { IniUtil::Add("x=0\n[a=b]\ny=1\n", "", "z", "2"); }), "Unexpected! 2331");
}

TEST(IniCheckEqual, ReportsOnTheTablesOfTwoTexts) {
    // Two tables are compared, not two texts, so line order and a final line break make no
    // difference. An empty result means equal.
    EXPECT_EQ(IniUtil::CheckEqual("a=1\nb=2", "b=2\na=1\n", std::nullopt), "");
    EXPECT_EQ(IniUtil::CheckEqual("a=1", "a=2", std::nullopt), "Value not same : key = a, v_a=1, v_b=2");
    // The last argument names a key to leave out of the comparison; t differs here, x against y,
    // and is still not reported.
    EXPECT_EQ(IniUtil::CheckEqual("a=1\nt=x", "a=1\nt=y", "t"), "");
    // Empty text gives no table, so the report names the absent side instead of listing keys.
    EXPECT_EQ(IniUtil::CheckEqual("", "a=1", std::nullopt), "ht_a  is null\n");
}

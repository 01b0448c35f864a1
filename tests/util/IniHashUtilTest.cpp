// HashUtil over the INI reader's tables: ordering by value, shallow copy, safe lookup, reports.
#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

#include "util/IniUtil.h"

namespace {

IniTable Table(std::initializer_list<std::pair<const std::string, IniEntry>> entries) { return IniTable(entries); }
IniEntry Cat(IniCategory entries) { return std::make_shared<IniCategory>(std::move(entries)); }

using Keys = std::vector<std::string>;

} // namespace

TEST(HashUtilOrder, ValuesCompareAsTextNotAsNumbers) {
    // The character 1 sorts before 9, so "10" comes before "9" and the keys run c, a, b. Whole
    // tables and single categories are both accepted and sort alike.
    EXPECT_EQ(HashUtil::KeyListBySortingValue(Table({{"a", "10"}, {"b", "9"}, {"c", "0"}})), (Keys{"c", "a", "b"}));
    EXPECT_EQ(HashUtil::KeyListBySortingValue(IniCategory{{"a", "10"}, {"b", "9"}, {"c", "0"}}), (Keys{"c", "a", "b"}));
}

TEST(HashUtilOrder, CultureOrderIgnoresCaseFirstAndPutsDigitsBeforeLetters) {
    // The values in order are "", "1z", "a", "A", "ab", "b". Case decides between texts that are
    // otherwise equal, with the small letter first; byte order would put "A" ahead of "a".
    const IniCategory t{{"p", "b"}, {"q", "A"}, {"r", "a"}, {"s", "1z"}, {"t", "ab"}, {"u", ""}};
    EXPECT_EQ(HashUtil::KeyListBySortingValue(t), (Keys{"u", "s", "r", "q", "t", "p"}));
}

TEST(HashUtilOrder, EntryWithoutValueTextThrows) {
    // One table has an entry without a value, the other a category; neither can be sorted as text,
    // and both give the same message. ADD_FAILURE does not leave the test, so the second table is
    // tried even if the first does not throw.
    for (const IniTable& t : {Table({{"a", "1"}, {"m", IniEntry{}}}), Table({{"a", "1"}, {"c", Cat({})}})}) {
        try {
            HashUtil::KeyListBySortingValue(t);
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "{4462780A-8F0B-425A-978E-E740A48DAFF9}");
        }
    }
}

TEST(HashUtilClone, SharesCategoryTablesButNotTheTopLevel) {
    IniTable source = Table({{"v", "1"}, {"c", Cat({{"x", "1"}})}});
    IniTable copy = HashUtil::Clone(source);
    // The category is one object behind two pointers, so y also appears in source. The empty
    // category name puts w at the top level, which the clone has for itself, so source does not
    // get it.
    IniUtil::Add(copy, "c", "y", "2");
    IniUtil::Add(copy, "", "w", "3");
    EXPECT_EQ(IniUtil::GetValueFromHashtable("c", "y", source), "2");
    EXPECT_FALSE(source.contains("w"));
    EXPECT_EQ(IniUtil::CategoryOf(source.at("c")), IniUtil::CategoryOf(copy.at("c")));
}

TEST(HashUtilGetStr, EmptyTextForEverythingMissing) {
    const IniTable t = Table({{"v", "1"}, {"m", IniEntry{}}, {"c", Cat({{"x", "1"}})}});
    EXPECT_EQ(HashUtil::GetStr(t, "v"), "1");
    EXPECT_EQ(HashUtil::GetStr(t, "absent"), "");
    EXPECT_EQ(HashUtil::GetStr(t, "m"), "");
    // A category has no text of its own and reads as empty, like an absent key.
    EXPECT_EQ(HashUtil::GetStr(t, "c"), "");
    EXPECT_EQ(HashUtil::GetStr(std::optional<IniTable>{}, "v"), "");
}

struct DifferCase {
    const char* name;
    IniTable a, b;
    std::string report;
};
// Shows the case by its name in test listings instead of its bytes.
void PrintTo(const DifferCase& c, std::ostream* os) { *os << c.name; }

class HashUtilDifferKeys : public ::testing::TestWithParam<DifferCase> {};

TEST_P(HashUtilDifferKeys, Reports) {
    // The two count lines appear when the sizes differ. In SameKeys the values "1" and "2" differ
    // and the report is still empty, because keys alone are compared.
    EXPECT_EQ(HashUtil::DifferKeys(GetParam().a, GetParam().b), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HashUtilDifferKeys,
    ::testing::Values(
        DifferCase{"BLacksKey", Table({{"x", "1"}, {"y", "2"}}), Table({{"x", "1"}}),
                   "ht_a has 2\nht_b has 1\nht_b does not have key:y\n"},
        DifferCase{"ALacksKey", Table({{"x", "1"}}), Table({{"x", "1"}, {"z", "2"}}),
                   "ht_a has 1\nht_b has 2\nht_a does not have key:z\n"},
        DifferCase{"SameCountOtherKeys", Table({{"x", "1"}}), Table({{"y", "1"}}),
                   "ht_a does not have key:y\nht_b does not have key:x\n"},
        DifferCase{"SameKeys", Table({{"x", "1"}}), Table({{"x", "2"}}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HashUtilCheckEqual, MissingTables) {
    std::optional<IniTable> none, also_none, some = Table({{"x", "1"}});
    EXPECT_EQ(HashUtil::CheckEqual(none, also_none, std::nullopt), "ht_a  is null\nht_b is null\n");
    EXPECT_EQ(HashUtil::CheckEqual(some, none, std::nullopt), "ht_b is null\n");
    EXPECT_EQ(HashUtil::CheckEqual(none, some, "x"), "ht_a  is null\n");
}

TEST(HashUtilCheckEqual, ReportsCountsKeysAndValues) {
    std::optional<IniTable> a = Table({{"x", "1"}, {"y", "2"}, {"c", Cat({{"k", "1"}})}});
    std::optional<IniTable> b = Table({{"x", "9"}, {"c", Cat({{"k", "other"}})}});
    // The sizes 3 and 2 bring the key report first, followed by one text for the missing y and one
    // for the differing x. The category c holds "1" on one side and "other" on the other, yet no
    // line mentions it.
    EXPECT_EQ(HashUtil::CheckEqual(a, b, std::nullopt),
              "Number of keys not same\nht_a has 3\nht_b has 2\nht_b does not have key:y\n\n"
              "ht_b not find key = y"
              "Value not same : key = x, v_a=1, v_b=9");
}

TEST(HashUtilCheckEqual, IgnoredKeyIsRemovedFromBothTables) {
    std::optional<IniTable> a = Table({{"x", "1"}, {"t", "now"}});
    std::optional<IniTable> b = Table({{"x", "1"}, {"t", "later"}});
    // The key is erased from the very tables passed in, so a caller that still needs it has to
    // hand over copies.
    EXPECT_EQ(HashUtil::CheckEqual(a, b, "t"), "");
    EXPECT_FALSE(a->contains("t"));
    EXPECT_FALSE(b->contains("t"));
}

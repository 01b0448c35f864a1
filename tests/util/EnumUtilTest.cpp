/*
 * Checks the enumeration helpers: cyclic steps, name lookup, flag tests and keeping a value in the
 * key store. Each test enumeration comes from one list macro used twice, by ENUM_CLASS to declare
 * the type and by ENUM_INFO to give EnumUtil its names and values, so both must name the same
 * list. Several helpers also take an EnumType, which allows asking about types that are no
 * enumeration. The key store tests share one key and reset the PlayerPrefsUtil table before using
 * it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "model/PlayerPrefsUtil.h"
#include "util/EnumUtil.h"

namespace enum_test {

#define VOL_VALUES(X) X(v0, 0) X(v1, 1) X(v2, 2) X(v3, 3)
ENUM_CLASS(Vol, VOL_VALUES);

#define ABC_VALUES(X) X(A, 0) X(B, 1) X(C, 2)
ENUM_CLASS(Abc, ABC_VALUES);

// Declared out of value order.
#define SHUFFLED_VALUES(X) X(C, 2) X(A, 0) X(B, 1)
ENUM_CLASS(Shuffled, SHUFFLED_VALUES);

#define SINGLE_VALUES(X) X(only, 5)
ENUM_CLASS(Single, SINGLE_VALUES);

// A name that is no C++ identifier, given as data.
#define MARKED_VALUES(X) X(plain, 0) X(NAME_x, 1, "__NAME__x")
// A third argument to X replaces the identifier as the name; without one the identifier itself
// serves.
ENUM_CLASS(Marked, MARKED_VALUES);

}  // namespace enum_test

using enum_test::Abc;
using enum_test::Marked;
using enum_test::Shuffled;
using enum_test::Single;
using enum_test::Vol;

// These stand outside the namespace and therefore name each type in full.
ENUM_INFO(enum_test::Vol, VOL_VALUES)
ENUM_INFO(enum_test::Abc, ABC_VALUES)
ENUM_INFO(enum_test::Shuffled, SHUFFLED_VALUES)
ENUM_INFO(enum_test::Single, SINGLE_VALUES)
ENUM_INFO(enum_test::Marked, MARKED_VALUES)

namespace {
const std::string kKey = "{0B7E1C55-3D2A-4F61-9E80-5A4C2B1D7E93}";
}

TEST(EnumUtil, CyclicStepsWrapAround) {
    EXPECT_EQ(EnumUtil::GetNextCyclic(Vol::v3), Vol::v0);
    EXPECT_EQ(EnumUtil::GetNextCyclic(Vol::v1), Vol::v2);
    EXPECT_EQ(EnumUtil::GetPrevCyclic(Vol::v0), Vol::v3);
    EXPECT_EQ(EnumUtil::GetPrevCyclic(Vol::v2), Vol::v1);
}

TEST(EnumUtil, AValueWithoutANameStepsFromNowhere) {
    // The steps come out as if 7 stood at position -1 of three names: next is 0, A, and previous
    // is -2 + 3 = 1, B.
    const Abc seven = static_cast<Abc>(7);
    EXPECT_EQ(EnumUtil::GetNextCyclic(seven), Abc::A);
    EXPECT_EQ(EnumUtil::GetPrevCyclic(seven), Abc::B);
    EXPECT_FALSE(EnumUtil::IsFirst(seven));
    EXPECT_FALSE(EnumUtil::IsLast(seven));
    EXPECT_EQ(EnumUtil::ToString(seven), "7");
    EXPECT_FALSE(EnumUtil::GetName(seven));
    // With one name, the step before an unnamed value is that name.
    EXPECT_EQ(EnumUtil::GetPrevCyclic(static_cast<Single>(1)), Single::only);
    EXPECT_EQ(EnumUtil::GetNextCyclic(Single::only), Single::only);
}

TEST(EnumUtil, SizeAndValidValues) {
    EXPECT_EQ(EnumUtil::Size<Abc>(), 3);
    EXPECT_FALSE(EnumUtil::IsValidValue<Abc>(7));
    EXPECT_TRUE(EnumUtil::IsValidValue<Abc>(2));
    // For a type that is no enumeration, Size answers -1 while IsValidValue throws.
    EXPECT_EQ(EnumUtil::Size(EnumType::Of<int>()), -1);
    EXPECT_THROW(EnumUtil::IsValidValue(EnumType::Of<double>(), 0), std::invalid_argument);
}

TEST(EnumUtil, StepsFollowValueOrderNotDeclarationOrder) {
    std::vector<Shuffled> seen{Shuffled::A};
    for (int i = 0; i < 3; ++i) seen.push_back(EnumUtil::GetNextCyclic(seen.back()));
    EXPECT_EQ(seen, (std::vector<Shuffled>{Shuffled::A, Shuffled::B, Shuffled::C, Shuffled::A}));
    EXPECT_TRUE(EnumUtil::IsFirst(Shuffled::A));
    EXPECT_TRUE(EnumUtil::IsLast(Shuffled::C));
    EXPECT_FALSE(EnumUtil::IsLast(Shuffled::B));
    EXPECT_EQ(EnumUtil::GetNames<Shuffled>(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(EnumUtil::GetValues<Shuffled>(), (std::vector<Shuffled>{Shuffled::A, Shuffled::B, Shuffled::C}));
}

TEST(EnumUtil, TryParseTakesOnlyExactDeclaredNames) {
    struct Case {
        const char* text;
        Abc expected;
    };
    // The fallback C differs from the one match, B, so a refusal is visible. Numbers, blanks and
    // lists of names are refused too.
    for (const Case& c : {Case{"B", Abc::B}, Case{"b", Abc::C}, Case{" B", Abc::C}, Case{"B ", Abc::C},
                          Case{"1", Abc::C}, Case{"", Abc::C}, Case{"A,B", Abc::C}})
        EXPECT_EQ(EnumUtil::TryParse(c.text, Abc::C), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(EnumUtil::TryParse<Abc>("A"), Abc::A);
    EXPECT_THROW(EnumUtil::TryParse<Abc>("a"), std::invalid_argument);
    EXPECT_EQ(EnumUtil::TryParse(EnumType::Of<Abc>(), "C"), 2);
    EXPECT_FALSE(EnumUtil::TryParse(EnumType::Of<int>(), "C"));
}

TEST(EnumUtil, TryParseIgnoreCase) {
    EXPECT_EQ(EnumUtil::TryParse_IgnoreCase<Abc>("b"), Abc::B);
    EXPECT_EQ(EnumUtil::TryParse_IgnoreCase<Vol>("V3"), Vol::v3);
    // Without a match this form gives an empty result, whereas TryParse without a fallback throws.
    EXPECT_FALSE(EnumUtil::TryParse_IgnoreCase<Abc>("d"));
    EXPECT_FALSE(EnumUtil::TryParse_IgnoreCase<Abc>(""));
    EXPECT_FALSE(EnumUtil::TryParse_IgnoreCase(EnumType::Of<int>(), "A"));
}

TEST(EnumUtil, NamesGivenAsDataAreTheNames) {
    EXPECT_EQ(EnumUtil::ToString(Marked::NAME_x), "__NAME__x");
    EXPECT_EQ(EnumUtil::TryParse("__NAME__x", Marked::plain), Marked::NAME_x);
    EXPECT_EQ(EnumUtil::TryParse("NAME_x", Marked::plain), Marked::plain);
}

TEST(EnumUtil, Flags) {
    // One shared bit is enough: 6 & 3 is 2, so the flag is on, while 4 & 3 is 0. A mask of 0
    // shares no bit and counts as off.
    EXPECT_TRUE(EnumUtil::IsOnFlag(6, 3));
    EXPECT_FALSE(EnumUtil::IsOnFlag(4, 3));
    EXPECT_TRUE(EnumUtil::IsOffFlag(4, 3));
    EXPECT_FALSE(EnumUtil::IsOnFlag(7, 0));
    EXPECT_TRUE(EnumUtil::IsOffFlag(7, 0));
}

TEST(EnumUtil, LangNamesAndValues) {
    EXPECT_EQ(EnumUtil::GetNames<Lang>(), (std::vector<std::string>{"JP", "ENG", "SC", "TC", "K", "NONE"}));
    EXPECT_EQ(EnumUtil::TryParse("TC", Lang::NONE), Lang::TC);
}

TEST(EnumUtil, KeyStorePairReadsBackValuesAndRejectsStrangeNumbers) {
    PlayerPrefsUtil::ResetTable();
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey, Lang::NONE), Lang::NONE);  // missing key: the default
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey), Lang::JP);                // missing key, no default
    // The given default serves only for a missing key. A stored value that fits no name, like 9 or
    // text that is no number, reads as the zero value JP.
    PlayerPrefsUtil::SetInt(kKey, 9);
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey, Lang::NONE), Lang::JP);  // no value: the zero value
    PlayerPrefsUtil::SetInt(kKey, 3);
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey, Lang::NONE), Lang::TC);
    PlayerPrefsUtil::SetString(kKey, "not a number");
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey, Lang::NONE), Lang::JP);
    EnumUtil::PlayerPrefsSet(kKey, Lang::K);
    EXPECT_EQ(PlayerPrefsUtil::GetString(kKey), "4");
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<Lang>(kKey, Lang::NONE), Lang::K);
}

TEST(EnumUtil, KeyStorePairRefusesTypesThatAreNoEnumeration) {
    PlayerPrefsUtil::ResetTable();
    try {
        EnumUtil::PlayerPrefsGet<int>(kKey);
        // Without FAIL a call that does not throw would pass unnoticed. The two messages differ,
        // which shows whether reading or writing refused.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected! {8D75B6D0-C95D-48DD-BEEF-ABB5F9517335}");
    }
    try {
        EnumUtil::PlayerPrefsSet(kKey, 5);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected! {A4B35CBE-A408-4F78-B8B5-14565075295C}");
    }
    // The refused write must leave nothing behind in the table.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(kKey));
}

/*
 * Checks the regular expression helpers on UTF-8 text: a yes-or-no test, the first match, all
 * matches and a replacement. A broken pattern makes IsMatch answer false, while the other helpers
 * throw invalid_argument. An empty pattern or text counts as no match in the searches.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/RegexUtil.h"

// The pattern may match anywhere unless anchored, so "^12" fails on "item_12". An empty pattern
// would normally match everything but gives false here.
TEST(RegexUtil, IsMatchAnswersFalseInsteadOfFailing) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    for (const Case& c :
         {Case{"[0-9]+", "item_12_3", true}, Case{"^item_", "item_12", true}, Case{"^12", "item_12", false},
          Case{"[", "abc", false}, Case{"(", "(", false}, Case{"", "abc", false}, Case{"a", "", false},
          Case{"^\\w+$", "hamster", true}, Case{"\\d", "\xEF\xBC\x91", true}})  // a full-width digit
        EXPECT_EQ(RegexUtil::IsMatch(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

TEST(RegexUtil, FirstMatch) {
    EXPECT_EQ(RegexUtil::Get1stMatch("[0-9]+", "item_12_3"), "12");
    EXPECT_EQ(RegexUtil::Get1stMatch("[0-9]+", ""), "");
    EXPECT_EQ(RegexUtil::Get1stMatch("", "abc"), "");
    EXPECT_EQ(RegexUtil::Get1stMatch("x", "abc"), "");
    EXPECT_EQ(RegexUtil::Get1stMatch(".", "\xE3\x81\x82z"), "\xE3\x81\x82");  // one character, not one byte
    EXPECT_THROW(RegexUtil::Get1stMatch("[", "abc"), std::invalid_argument);
}

// A broken pattern fails in the constructor, so a Pattern that exists can be searched with.
TEST(RegexUtil, CompiledPatternMatchesLikeTheShortcut) {
    const RegexUtil::Pattern sleep("n_sleep_0[14]");
    const RegexUtil::Pattern copy = sleep;  // copies share the compiled code
    EXPECT_EQ(sleep.Get1stMatch("n_sleep_01"), "n_sleep_01");
    EXPECT_EQ(copy.Get1stMatch("e_n_sleep_04x"), "n_sleep_04");
    EXPECT_EQ(sleep.Get1stMatch("n_sleep_02"), "");
    EXPECT_EQ(sleep.Get1stMatch(""), "");
    EXPECT_EQ(RegexUtil::Pattern("").Get1stMatch("abc"), "");
    EXPECT_THROW(RegexUtil::Pattern("["), std::invalid_argument);
}

// No match gives an empty list, but an empty text or pattern gives no list at all. In the "a*"
// case the four results are an empty match at b, then "aa", then empty ones before the last
// character and at the end.
TEST(RegexUtil, AllMatchesInOrder) {
    EXPECT_EQ(RegexUtil::GetAllMatches("[0-9]+", "item_12_3"), (std::vector<std::string>{"12", "3"}));
    EXPECT_EQ(RegexUtil::GetAllMatches("x", "abc"), std::vector<std::string>{});
    EXPECT_FALSE(RegexUtil::GetAllMatches("x", ""));
    EXPECT_FALSE(RegexUtil::GetAllMatches("", "abc"));
    // Empty matches advance by one character, multi-byte ones included.
    EXPECT_EQ(RegexUtil::GetAllMatches("a*", "baa\xE3\x81\x82"), (std::vector<std::string>{"", "aa", "", ""}));
    EXPECT_THROW(RegexUtil::GetAllMatches("(", "abc"), std::invalid_argument);
}

TEST(RegexUtil, ReplaceFirstMatchLiterally) {
    // The replacement is inserted as it stands; "$0" and "\\1" are not group references.
    EXPECT_EQ(RegexUtil::Replace1stMatch("item_12_3", "[0-9]+", "$0\\1"), "item_$0\\1_3");
    EXPECT_EQ(RegexUtil::Replace1stMatch("abc", "x", "y"), "abc");
    // An empty match is replaced too, which inserts the text at its position.
    EXPECT_EQ(RegexUtil::Replace1stMatch("abc", "^", ">"), ">abc");
    EXPECT_THROW(RegexUtil::Replace1stMatch("abc", "[", "y"), std::invalid_argument);
}

// A matcher that recurses once per repetition of the group would go 200,000 levels deep here.
TEST(RegexUtil, LongTextDoesNotExhaustTheStack) {
    const std::string text(200'000, 'a');
    EXPECT_TRUE(RegexUtil::IsMatch("^(a|b)*$", text));
    // Comparing sizes keeps a failure from printing the whole text.
    EXPECT_EQ(RegexUtil::Get1stMatch("(?:a|b)+", text).size(), text.size());
}

/*
 * Checks list helpers for guarded access, difference, sorting, integer ranges and text dumps.
 * Lists can be passed as objects or as pointers, and much of the checking concerns what an absent
 * or empty list gives: a fallback, an exception, the same pointer or a marker text. The helpers
 * return their results and leave the given list unchanged where that is checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/ListUtil.h"

TEST(ListUtil, GuardedAccessGivesTheFallbackOutsideTheList) {
    const std::vector<std::string> l = {"p", "q"};
    EXPECT_TRUE(ListUtil::IsValidIndex(l, 1));
    EXPECT_FALSE(ListUtil::IsValidIndex(l, 2));
    EXPECT_FALSE(ListUtil::IsValidIndex(l, -1));
    // A bare nullptr carries no element type, so it has to be named in the call.
    EXPECT_FALSE(ListUtil::IsValidIndex<int>(nullptr, 0));
    EXPECT_EQ(ListUtil::Get(l, 1), "q");
    EXPECT_EQ(ListUtil::Get(l, 2), "");
    EXPECT_EQ(ListUtil::Get<int>(nullptr, 0), 0);
    // GetVal takes its fallback from the caller, while Get uses the default value of the element
    // type, such as 0 or an empty text.
    EXPECT_EQ(ListUtil::GetVal(std::vector<int>{3}, 1, 77), 77);
    EXPECT_EQ(ListUtil::GetVal<int>(nullptr, 0, 77), 77);
    EXPECT_EQ(ListUtil::GetVal(std::vector<int>{3}, 0, 77), 3);
}

TEST(ListUtil, GetNotUsedListKeepsOrderAndRepeats) {
    struct Case {
        std::vector<int> all;
        std::vector<int> used;
        std::vector<int> expected;
    };
    // One used item removes all its equals: {1, 2, 2, 3} without {2} leaves {1, 3}. The rest keeps
    // its order and repeats, and used items that don't occur, like 9, have no effect.
    const Case cases[] = {
        {{1, 2, 2, 3}, {2}, {1, 3}},       {{1, 1}, {}, {1, 1}}, {{}, {1}, {}},
        {{3, 1, 3, 2}, {1, 9}, {3, 3, 2}}, {{4, 5}, {5, 4}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListUtil::GetNotUsedList(c.all, c.used), c.expected) << ::testing::PrintToString(c.all);

    const std::vector<int> some = {1};
    const std::vector<int> empty;
    EXPECT_THROW(ListUtil::GetNotUsedList<int>(nullptr, &some), std::invalid_argument);
    EXPECT_THROW(ListUtil::GetNotUsedList<int>(&some, nullptr), std::invalid_argument);
    // An absent used list is only looked at once there is an item to compare.
    EXPECT_EQ(ListUtil::GetNotUsedList<int>(&empty, nullptr), std::vector<int>{});
}

TEST(ListUtil, GetSortListCopiesAndKeepsTheGivenListInItsOrder) {
    const auto list = std::make_shared<std::vector<int>>(std::vector<int>{3, 1, 2});
    const auto sorted = ListUtil::GetSortList(list);
    ASSERT_TRUE(sorted);
    EXPECT_NE(sorted.get(), list.get());
    EXPECT_EQ(*sorted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*list, (std::vector<int>{3, 1, 2}));

    // The comparison returns a number, negative when the first argument goes first. For 3 and 1 it
    // gives 1 - 3 = -2, so 3 precedes 1.
    const auto descending = ListUtil::GetSortList<int>(list, [](const int& a, const int& b) { return b - a; });
    EXPECT_EQ(*descending, (std::vector<int>{3, 2, 1}));

    const auto empty = std::make_shared<std::vector<int>>();
    // With nothing to sort, the given pointer itself comes back, so changing that result would
    // change the caller's list.
    EXPECT_EQ(ListUtil::GetSortList(empty).get(), empty.get());
    EXPECT_EQ(ListUtil::GetSortList(std::shared_ptr<std::vector<int>>()), nullptr);

    // Texts sort by character code, which puts the capital B (66) before a (97) and b (98).
    EXPECT_EQ(ListUtil::GetSortList(std::vector<std::string>{"b", "B", "a"}),
              (std::vector<std::string>{"B", "a", "b"}));
}

TEST(ListUtil, GetSortListStaysWithinTheListWhateverTheComparisonSays) {
    std::vector<int> items;
    // Gives the values 0 to 10 over and over, so the list is unsorted and full of repeats.
    for (int i = 0; i < 100; ++i) items.push_back((i * 37) % 11);
    // An inconsistent comparison: the order is undefined, but every item stays.
    const auto out = ListUtil::GetSortList<int>(items, [](const int&, const int&) { return -1; });
    // Sorting both lists properly removes the undefined order, so equality means that no item was
    // lost or doubled.
    EXPECT_EQ(ListUtil::GetSortList(out), ListUtil::GetSortList(items));
}

TEST(ListUtil, CreateIntListCountsFromStartToGoal) {
    EXPECT_EQ(ListUtil::CreateIntList(3, 3), std::vector<int>{3});
    // A start beyond the goal gives an empty list; it doesn't count downwards.
    EXPECT_EQ(ListUtil::CreateIntList(4, 3), std::vector<int>{});
    EXPECT_EQ(ListUtil::CreateIntList(-2, 1), (std::vector<int>{-2, -1, 0, 1}));
    // The largest int ends the run instead of wrapping around.
    EXPECT_EQ(ListUtil::CreateIntList(INT_MAX - 1, INT_MAX), (std::vector<int>{INT_MAX - 1, INT_MAX}));
}

TEST(ListUtil, DumpOfSequences) {
    struct Case {
        const char* what;
        std::string actual;
        std::string expected;
    };
    const std::vector<std::string> texts = {"x", "two\nlines"};
    const std::list<int> numbers = {1, 2};
    const std::vector<std::shared_ptr<std::string>> withNull = {std::make_shared<std::string>("a"), nullptr};
    // An item with a line break goes below an empty line and its index, here [1]; others are
    // joined by commas. A single null element turns the whole result into a marker instead of
    // leaving a gap, and a string counts as a sequence of characters.
    const Case cases[] = {
        {"marker", ListUtil::ToString(texts), "x,\n\n[1]\ntwo\nlines"},
        {"no sequence", ListUtil::ToString(5), "-unknown-#1"},
        {"absent", ListUtil::ToString(nullptr), "(null)"},
        {"absent pointer", ListUtil::ToString(static_cast<const std::vector<int>*>(nullptr)), "(null)"},
        {"text", ListUtil::ToString(std::string("abc")), "a,b,c"},
        {"any sequence", ListUtil::ToString(numbers), "1,2"},
        {"null element", ListUtil::ToString(withNull), "-unknown-#2"},
        {"empty", ListUtil::ToString(std::vector<int>{}), ""},
        {"floats", ListUtil::ToString(std::vector<float>{0.25f, 3.0f}), "0.25,3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

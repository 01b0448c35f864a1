/*
 * Pins down how the ArrayUtil helpers behave at their edges: guarded access, cyclic steps, nearest
 * and smallest element, joining and slicing, and the text dump. Absent arrays are passed as null
 * pointers, and the answer depends on the helper: guarded access and the minimum search give a
 * fallback, the dump gives "(null)", and stepping, nearest search and copying throw. Steps over
 * numbers first look for the nearest element and then move on by one, so the tests of the search
 * also explain the results of the steps. The tests share constants but no changing state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/ArrayUtil.h"

namespace {
const std::vector<std::string> kABC = {"a", "b", "c"};
const std::vector<float> kSteps = {0.0f, 0.5f, 1.0f};
// Comparisons with NaN are false, so it can never be nearer or smaller than anything; the searches
// below use it as an element that must not win.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(ArrayUtil, GuardedAccessGivesTheFallbackOutsideTheArray) {
    const std::vector<int> a = {4, 5, 6};
    EXPECT_TRUE(ArrayUtil::IsValidIndex(a, 0));
    EXPECT_TRUE(ArrayUtil::IsValidIndex(a, 2));
    EXPECT_FALSE(ArrayUtil::IsValidIndex(a, 3));
    EXPECT_FALSE(ArrayUtil::IsValidIndex(a, -1));
    EXPECT_FALSE(ArrayUtil::IsValidIndex<int>(nullptr, 0));

    EXPECT_EQ(ArrayUtil::Get(a, 1), 5);
    EXPECT_EQ(ArrayUtil::Get(a, 3), 0);
    EXPECT_EQ(ArrayUtil::Get<int>(nullptr, 0), 0);
    // Get falls back to the element type's empty value, 0 for int and "" for a text, whereas
    // GetVal returns what the caller supplies.
    EXPECT_EQ(ArrayUtil::Get(kABC, -1), "");
    EXPECT_EQ(ArrayUtil::GetVal(a, 7, -9), -9);
    EXPECT_EQ(ArrayUtil::GetVal<int>(nullptr, 0, -9), -9);
    EXPECT_EQ(ArrayUtil::GetVal(a, 2, -9), 6);
}

TEST(ArrayUtil, CyclicStepsOverTextsWrapAndStartOverForAnAbsentValue) {
    EXPECT_EQ(ArrayUtil::GetNextCycril(kABC, std::string("a")), "b");
    EXPECT_EQ(ArrayUtil::GetNextCycril(kABC, std::string("c")), "a");
    EXPECT_EQ(ArrayUtil::GetNextCycril(kABC, std::string("x")), "a");
    EXPECT_EQ(ArrayUtil::GetPrevCycril(kABC, std::string("a")), "c");
    EXPECT_EQ(ArrayUtil::GetPrevCycril(kABC, std::string("b")), "a");
    // An absent value leads to the first element in both directions; stepping back from it does
    // not give the last one.
    EXPECT_EQ(ArrayUtil::GetPrevCycril(kABC, std::string("x")), "a");
    EXPECT_EQ(ArrayUtil::NextCyclic(std::string("c"), kABC), "a");
    EXPECT_EQ(ArrayUtil::NextCyclic(std::string("A"), kABC), "a");  // case-sensitive: not present
    EXPECT_EQ(ArrayUtil::NextCyclic(std::string("a"), kABC), "b");
    // The first of equal elements is the one stepped from.
    EXPECT_EQ(ArrayUtil::GetNextCycril(std::vector<int>{1, 2, 1, 3}, 1), 2);
}

TEST(ArrayUtil, CyclicStepsOnAnEmptyOrAbsentArrayFail) {
    const std::vector<std::string> none;
    const std::vector<float> noFloats;
    const std::vector<int> noInts;
    // An empty array has no element to return and throws out_of_range. A null array is told apart
    // from it by invalid_argument, as the second half of the test shows.
    EXPECT_THROW(ArrayUtil::GetNextCycril(none, std::string("a")), std::out_of_range);
    EXPECT_THROW(ArrayUtil::GetPrevCycril(none, std::string("a")), std::out_of_range);
    EXPECT_THROW(ArrayUtil::NextCyclic(std::string("a"), none), std::out_of_range);
    EXPECT_THROW(ArrayUtil::GetNextCyclic(noFloats, 1.0f), std::out_of_range);
    EXPECT_THROW(ArrayUtil::NextCyclic(1.0f, noFloats), std::out_of_range);
    EXPECT_THROW(ArrayUtil::NextCyclic(1, noInts), std::out_of_range);

    EXPECT_THROW(ArrayUtil::GetNextCycril<std::string>(nullptr, "a"), std::invalid_argument);
    EXPECT_THROW(ArrayUtil::GetPrevCycril<std::string>(nullptr, "a"), std::invalid_argument);
    EXPECT_THROW(ArrayUtil::GetNextCyclic(nullptr, 1.0f), std::invalid_argument);
    // The cast gives the null pointer a type, which the call needs to pick the pointer form and
    // deduce the element type.
    EXPECT_THROW(ArrayUtil::NextCyclic(1, static_cast<const std::vector<int>*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(ArrayUtil::FindNearindex(1.0f, static_cast<const std::vector<float>*>(nullptr)),
                 std::invalid_argument);
}

TEST(ArrayUtil, NearestStepGoesFromTheFirstOfEquallyNearElements) {
    struct Case {
        float value;
        float expected;
    };
    // 0.7 is nearest to 0.5, so the step gives 1.0. 0.75 lies midway between 0.5 and 1.0, the
    // first wins, and the result is again 1.0. 1.2 is nearest to the last element and wraps to
    // 0.0, while -5 is nearest to 0.0 and gives 0.5.
    const Case cases[] = {{0.7f, 1.0f}, {0.75f, 1.0f}, {1.2f, 0.0f}, {-5.0f, 0.5f}, {0.25f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayUtil::GetNextCyclic(kSteps, c.value), c.expected) << c.value;
        EXPECT_EQ(ArrayUtil::NextCyclic(c.value, kSteps), c.expected) << c.value;
    }
    // 0.25 is as near to 0.0 as to 0.5: the first wins.
    EXPECT_EQ(ArrayUtil::FindNearindex(0.25f, kSteps), 0);
    EXPECT_EQ(ArrayUtil::FindNearindex(0.75f, kSteps), 1);
    // No nearest element: the step starts over at the first.
    EXPECT_EQ(ArrayUtil::GetNextCyclic(kSteps, kNaN), 0.0f);
}

TEST(ArrayUtil, FindNearindexIgnoresDistancesAtTheStartingBound) {
    EXPECT_EQ(ArrayUtil::FindNearindex(1.0f, std::vector<float>{}), -1);
    EXPECT_EQ(ArrayUtil::FindNearindex(1, std::vector<int>{}), -1);
    EXPECT_EQ(ArrayUtil::FindNearindex(1.0f, std::vector<float>{kNaN, kNaN}), -1);
    // The distance is infinite and so not below the largest float, the bound the search starts
    // from; nothing is found.
    EXPECT_EQ(ArrayUtil::FindNearindex(0.0f, std::vector<float>{std::numeric_limits<float>::infinity()}), -1);
    EXPECT_EQ(ArrayUtil::FindNearindex(1.0f, std::vector<float>{kNaN, 3.0f}), 1);

    // The distances are 6, 3 and 3, and the earlier of the two equal ones wins.
    EXPECT_EQ(ArrayUtil::FindNearindex(7, std::vector<int>{1, 10, 4}), 1);
    EXPECT_EQ(ArrayUtil::FindNearindex(5, std::vector<int>{3, 7}), 0);
    // Far-apart values: their distance is not below the largest int, so nothing wins, and the
    // search does not overflow.
    EXPECT_EQ(ArrayUtil::FindNearindex(INT_MIN, std::vector<int>{INT_MAX}), -1);
    // From INT_MIN to -1 the distance is 2147483647, exactly the bound and therefore not below it.
    // To -2 it is one less, so index 2 wins.
    EXPECT_EQ(ArrayUtil::FindNearindex(INT_MIN, std::vector<int>{INT_MAX, -1, -2}), 2);
    EXPECT_EQ(ArrayUtil::FindNearindex(0, std::vector<int>{INT_MIN}), -1);
    EXPECT_EQ(ArrayUtil::NextCyclic(INT_MIN, std::vector<int>{INT_MAX, 5}), INT_MAX);  // no nearest: the first
    EXPECT_EQ(ArrayUtil::NextCyclic(6, std::vector<int>{0, 5, 10}), 10);
    EXPECT_EQ(ArrayUtil::NextCyclic(11, std::vector<int>{0, 5, 10}), 0);
}

TEST(ArrayUtil, GetMinIndexKeepsTheFirstSmallest) {
    struct Case {
        std::vector<float> array;
        int expected;
    };
    const float big = std::numeric_limits<float>::max();
    // A single element gives index 0 even if it is NaN or the largest float. From two elements on,
    // a winner must be below the largest float, so a pair of either kind gives -1. Among equal
    // smallest values the first is kept.
    const Case cases[] = {
        {{3.0f, 1.0f, 1.0f}, 1},  {{kNaN}, 0},      {{big}, 0},         {{}, -1},
        {{2.0f, kNaN, -1.0f}, 2}, {{big, big}, -1}, {{kNaN, kNaN}, -1}, {{5.0f, -3.0f, 7.0f, -3.0f}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrayUtil::GetMinIndex(c.array), c.expected) << ::testing::PrintToString(c.array);
    EXPECT_EQ(ArrayUtil::GetMinIndex(nullptr), -1);
}

TEST(ArrayUtil, CopiesJoinAndSliceWithoutTouchingTheInput) {
    const std::vector<int> a = {1, 2, 3, 4};
    EXPECT_EQ(ArrayUtil::AddRange(a, std::vector<int>{5}), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ArrayUtil::AddRange(std::vector<int>{}, std::vector<int>{}), (std::vector<int>{}));
    EXPECT_THROW(ArrayUtil::AddRange<int>(&a, nullptr), std::invalid_argument);
    EXPECT_THROW(ArrayUtil::AddRange<int>(nullptr, &a), std::invalid_argument);

    struct Case {
        int start;
        int count;
        std::vector<int> expected;
    };
    // A count of 0 or less means everything from start on, and a count past the end is cut, so
    // start 2 with count 9 gives {3, 4}. A start at or beyond the end gives an empty array; a
    // negative one throws.
    const Case cases[] = {
        {1, 2, {2, 3}}, {1, 0, {2, 3, 4}}, {1, -3, {2, 3, 4}}, {5, 0, {}}, {4, 0, {}}, {2, 9, {3, 4}}, {0, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrayUtil::SubArray(a, c.start, c.count), c.expected) << c.start << "/" << c.count;
    EXPECT_EQ(ArrayUtil::SubArray(a, 5), (std::vector<int>{}));
    EXPECT_THROW(ArrayUtil::SubArray(a, -1), std::invalid_argument);
    EXPECT_THROW(ArrayUtil::SubArray<int>(nullptr, 0), std::invalid_argument);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ArrayUtil, ObjectDumpMarksMultiLineElementsAndEndsInUnknown) {
    const std::vector<std::string> texts = {"x", "two\nlines"};
    // A multi-line element is set off by a blank line and its index in brackets. The comma after x
    // is still written before that.
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(texts)), "x,\n\n[1]\ntwo\nlines");
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(std::vector<std::string>{"l1\nl2"})), "\n\n[0]\nl1\nl2");

    const std::vector<std::shared_ptr<std::string>> withNull = {std::make_shared<std::string>("a"), nullptr};
    // The null element breaks off the dump, but the text collected up to then is kept in front of
    // the marker.
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(withNull)), "a,- unknown -");
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(std::vector<std::shared_ptr<int>>{nullptr})), "- unknown -");
    // The typed form has no failure handling.
    EXPECT_THROW(ArrayUtil::ToString(withNull), std::invalid_argument);

    // A text is no array.
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(std::string("abc"))), "- unknown -");
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(42)), "- unknown -");
    EXPECT_EQ(ArrayUtil::ToString(nullptr), "(null)");
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(static_cast<const std::vector<int>*>(nullptr))), "(null)");
    EXPECT_EQ(ArrayUtil::ToString(AnyValue(std::vector<int>{})), "");
}

TEST(ArrayUtil, TypedDumpJoinsTheStandardTexts) {
    EXPECT_EQ(ArrayUtil::ToString(std::vector<float>{0.5f, 1.0f, -2.25f}), "0.5,1,-2.25");
    // These are not the texts a C++ stream gives by default, which would be 1e+20 and nan here and
    // 1 and 0 for the bools below.
    EXPECT_EQ(ArrayUtil::ToString(std::vector<double>{1e20, kNaN}), "1E+20,NaN");
    EXPECT_EQ(ArrayUtil::ToString(std::vector<bool>{true, false}), "True,False");
    EXPECT_EQ(ArrayUtil::ToString(std::vector<std::string>{"a\nb", "c"}), "a\nb,c");  // no marker
    EXPECT_EQ(ArrayUtil::ToString(std::vector<int>{}), "");
    EXPECT_EQ(ArrayUtil::ToString(static_cast<const std::vector<int>*>(nullptr)), "(null)");
}

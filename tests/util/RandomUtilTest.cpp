/*
 * Checks random integers, picks from containers and the queue that scripts coming draws. As
 * results vary, the tests repeat a draw many times and compare the set of values seen, or check a
 * property that holds for any outcome. The draws come from the engine's generator, which a test
 * can seed again.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "util/RandomUtil.h"

using RandomValues = TestWorld;

TEST_F(RandomValues, GetIntIncludesItsMaximum) {
    std::set<int> seen;
    // With two equally likely values, 200 draws miss one of them with a chance of 2 in 2^200, so
    // the set below is as good as certain.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomUtil::GetInt(0), 0);
        EXPECT_EQ(RandomUtil::GetInt(-1), 0);
        seen.insert(RandomUtil::GetInt(1));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    // The number of possible values here is INT_MAX + 1, which does not fit an int.
    const int big = RandomUtil::GetInt(INT_MAX);
    EXPECT_GE(big, 0);
}

TEST_F(RandomValues, QueuedIntsAnswerTheNextGetIntsInOrderWithinTheirRange) {
    // Queued values are held to the asked range, not wrapped into it: against 0 to 99, -3 answers
    // 0 and 200 answers 99. Each draw uses up one entry.
    RandomUtil::QueueNextInts({5, 70, -3, 200});
    EXPECT_EQ(RandomUtil::GetInt(99), 5);
    EXPECT_EQ(RandomUtil::GetInt(99), 70);
    EXPECT_EQ(RandomUtil::GetInt(99), 0) << "below the range";
    EXPECT_EQ(RandomUtil::GetInt(99), 99) << "above the range";
    EXPECT_EQ(RandomUtil::QueuedInts(), 0u);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(RandomUtil::GetInt(1));
    EXPECT_EQ(seen, (std::set<int>{0, 1})) << "the generator serves again";
    RandomUtil::QueueNextInts({1});
    RandomUtil::ClearNextInts();
    EXPECT_EQ(RandomUtil::QueuedInts(), 0u);
}

TEST_F(RandomValues, ModLiesBelowTheMagnitudeOfItsArgument) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(RandomUtil::Mod(-3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomUtil::Mod(1), 0);
        // INT_MIN has no positive counterpart in int, so its magnitude needs a wider or unsigned
        // type.
        EXPECT_GE(RandomUtil::Mod(INT_MIN), 0);
        // Zero must not lead to a division by zero; the result is merely required not to be
        // negative.
        EXPECT_GE(RandomUtil::Mod(0), 0);
    }
}

TEST_F(RandomValues, OnePickComesFromTheInputAndAnEmptyInputFails) {
    const std::vector<std::string> list{"x", "y", "z"};
    const std::array<int, 2> array{4, 5};
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(std::find(list.begin(), list.end(), RandomUtil::Get(list)), list.end());
        const int a = RandomUtil::Get(array);
        EXPECT_TRUE(a == 4 || a == 5);
    }
    // There is no item to return, so a single pick throws, whereas picking several from an empty
    // list gives an empty list.
    EXPECT_THROW(RandomUtil::Get(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(RandomUtil::Get(std::array<int, 0>{}), std::out_of_range);
}

TEST_F(RandomValues, SeveralPicksTakeDistinctPositionsAndLeaveTheInput) {
    const std::vector<std::string> list{"x", "y", "z"};
    for (int i = 0; i < 50; ++i) {
        const auto two = RandomUtil::Get(list, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        // Asking for five of three gives all three once each. Sorting undoes the random order, and
        // the input is already sorted, so the two compare equal.
        auto all = RandomUtil::Get(list, 5);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, list);
    }
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(RandomUtil::Get(list, 0).empty());
    // A negative count is treated like zero.
    EXPECT_TRUE(RandomUtil::Get(list, -4).empty());
    EXPECT_TRUE(RandomUtil::Get(std::vector<int>{}, 3).empty());
    // Equal items at different positions can both be picked.
    EXPECT_EQ(RandomUtil::Get(std::vector<int>{7, 7}, 2), (std::vector<int>{7, 7}));
    EXPECT_EQ(RandomUtil::Get(std::array<int, 3>{1, 2, 3}, 3).size(), 3u);
}

TEST_F(RandomValues, SameSeedSameDraws) {
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(RandomUtil::Mod(1000));
    // The first ten draws were made without seeding here, so the comparison relies on the fixture
    // starting its generator with this same seed.
    engine().random().Seed(12345);
    std::vector<int> again;
    for (int i = 0; i < 10; ++i) again.push_back(RandomUtil::Mod(1000));
    EXPECT_EQ(first, again);
}

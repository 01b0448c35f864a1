/*
 * Draws random breeds many times and checks that they match the animal type asked for and that
 * each colour turns up.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/HamsterTypeUtil.h"
#include "tests/support/TestWorld.h"

class HamsterTypeUtilRandom : public TestWorld {};

TEST_F(HamsterTypeUtilRandom, RandomTypesStayWithinTheirAnimalType) {
    std::set<int> golden, djan;
    for (int i = 0; i < 400; ++i) {
        golden.insert(static_cast<int>(HamsterTypeUtil::GetRandomType(AnimalType::HAMSTER)));
        djan.insert(static_cast<int>(HamsterTypeUtil::GetRandomType(AnimalType::JUNGARIAN)));
        // Asking for no animal type still yields a breed, drawn from the Jungarian numbers 9 to
        // 16.
        const int other = static_cast<int>(HamsterTypeUtil::GetRandomType(AnimalType::none));
        EXPECT_GE(other, 9);
        EXPECT_LE(other, 16);
    }
    // Every colour is drawn, and none of the other animal type or NONE.
    EXPECT_EQ(golden, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(djan, (std::set<int>{9, 10, 11, 12, 13, 14, 15, 16}));
}

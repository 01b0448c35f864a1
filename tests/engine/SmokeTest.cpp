/*
 * Three steps in the fixture bring the frame count to exactly three.
 */
#include "tests/support/TestWorld.h"

using FrameLoop = TestWorld;

TEST_F(FrameLoop, FrameCountAdvances) {
    Step(3);
    EXPECT_EQ(engine().frameCount(), 3);
}

/*
 * Checks a queue of timed steps and the centring of a rectangle. Command queues a step, Update
 * calls the current one with the time since its own start, and Done lets the following Update go
 * on to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Screen.h"
#include "util/ScreenUtil.h"
#include "util/StateSequencer.h"

TEST(StateSequencer, EachStepStartsAtZeroAndSeesItsOwnTime) {
    StateSequencer seq;
    std::vector<std::pair<int, double>> calls;
    seq.Command([&](double t) { calls.emplace_back(1, t); });
    seq.Command([&](double t) {
        calls.emplace_back(2, t);
        if (t >= 0.5) seq.Done();
    });
    EXPECT_FALSE(seq.IsEmpty());
    seq.Update(0.25);
    seq.Update(0.25);
    // The first call gets 0.0 whatever the delta; only the second update's 0.25 counts.
    EXPECT_EQ(calls, (std::vector<std::pair<int, double>>{{1, 0.0}, {1, 0.25}}));
    seq.Done();
    calls.clear();
    seq.Update(0.25);
    EXPECT_TRUE(seq.IsEmpty());  // step 2 runs; nothing waits
    seq.Update(0.25);
    seq.Update(0.25);  // step 2 calls Done from inside itself here
    seq.Update(0.25);  // nothing left to run
    EXPECT_EQ(calls, (std::vector<std::pair<int, double>>{{2, 0.0}, {2, 0.25}, {2, 0.5}}));
}

TEST(StateSequencer, AStepQueuedLaterStartsOnTheNextUpdate) {
    StateSequencer seq;
    seq.Update(1.0);
    std::vector<double> seen;
    seq.Command([&](double t) { seen.push_back(t); });
    // Neither the idle 1.0 nor this 2.0 is charged to the new step.
    seq.Update(2.0);
    EXPECT_EQ(seen, (std::vector<double>{0.0}));
}

TEST(ScreenUtil, CenterRect) {
    EXPECT_EQ(ScreenUtil::GetCenterRect(0.5f, 0.5f, 800, 600), (engine::Rect{200, 150, 400, 300}));
    EXPECT_EQ(ScreenUtil::GetCenterRect(1.0f, 0.25f, 100, 40), (engine::Rect{0, 15, 100, 10}));
    engine::Screen::SetSize(1000, 2000);
    // Negative sizes select the screen: half of 1000 by 2000, at (1000 - 500) / 2 = 250 and 500.
    EXPECT_EQ(ScreenUtil::GetCenterRect(0.5f, 0.5f, -1, -1), (engine::Rect{250, 500, 500, 1000}));
    // The screen size is static, so it must not leak into later tests.
    engine::Screen::Reset();
}

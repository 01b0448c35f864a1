/*
 * Moves the engine clock frame by frame and checks in which frame waits read done and delayed
 * actions run. A wait is made once and asked again later; IsDone changes its answer as Step
 * advances the engine. Delayed actions are tied to a host component and are lost if its node is
 * destroyed or deactivated first.
 */
#include "engine/Node.h"
#include "tests/support/TestWorld.h"
#include "util/TimeUtil.h"

namespace {

class Host : public engine::Component {};

// Polls a wait from inside the frame loop, as a waiting state does, and notes the frame in which
// it first reads done.
class Poller : public engine::Component {
public:
    std::optional<TimeUtil::WaitSet> wait;
    long long doneFrame = -1;
    void Update() override {
        // Testing doneFrame first keeps the earliest frame, since the wait goes on reading done
        // afterwards.
        if (wait && doneFrame < 0 && wait->IsDone()) doneFrame = engine::Engine::Current().frameCount();
    }
};

}  // namespace

class TimeUtilTest : public TestWorld {
protected:
    void SetUp() override {
        // The base set-up goes first because the host node is created in the world it prepares.
        TestWorld::SetUp();
        host = engine::Node::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(TimeUtilTest, WaitTimeZeroIsNotDoneInItsOwnFrame) {
    Step(5);
    const auto w = TimeUtil::WaitTime(0);
    // The timeout equals the current time, and being equal is not enough: the clock must pass it.
    EXPECT_DOUBLE_EQ(w.timeout, engine().time());
    EXPECT_FALSE(w.IsDone());
    Step();
    EXPECT_TRUE(w.IsDone());
}

TEST_F(TimeUtilTest, WaitTimeIsDoneOnceTheClockIsPastTheMoment) {
    const auto w = TimeUtil::WaitTime(1.0f);
    Step(29);  // 29/30 s
    EXPECT_FALSE(w.IsDone());
    Step(3);  // past 1 s whatever the rounding of the frame steps
    EXPECT_TRUE(w.IsDone());
}

TEST_F(TimeUtilTest, WaitCountMadeInFrame100IsDoneInFrame102) {
    Step(100);
    ASSERT_EQ(engine().frameCount(), 100);
    // Counted from frame 100, one frame reaches to 101, and that frame must be passed as well.
    const auto w = TimeUtil::WaitCount(1);
    EXPECT_FALSE(w.IsDone());
    Step();
    EXPECT_FALSE(w.IsDone());  // frame 101
    Step();
    EXPECT_TRUE(w.IsDone());  // frame 102
}

TEST_F(TimeUtilTest, WaitsPolledFromAStateReadDoneInTheExpectedFrame) {
    auto* p = engine::Node::Create("Poller")->AddComponent<Poller>();
    Step(100);
    p->wait = TimeUtil::WaitCount(1);
    // Polling runs on to frame 105, so 102 can only be the first done reading.
    Step(5);
    EXPECT_EQ(p->doneFrame, 102);
}

TEST_F(TimeUtilTest, SetActionCallsOnceAfterTheSeconds) {
    int calls = 0;
    TimeUtil::SetAction(host, 0.5, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step(14);  // 14/30 s
    EXPECT_EQ(calls, 0);
    Step(3);
    EXPECT_EQ(calls, 1);
    // Another second passes to show that the action does not repeat.
    Step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeUtilTest, SetActionAtTimeInThePastCallsAtOnce) {
    Step(30);
    int calls = 0;
    TimeUtil::SetAction_at_time(host, engine().time() - 0.5, [&] { ++calls; });
    // Checked before any Step, so the action must have run inside the call itself.
    EXPECT_EQ(calls, 1);
    TimeUtil::SetAction_at_time(host, engine().time(), [&] { ++calls; });  // "now" is not later
    EXPECT_EQ(calls, 2);
    Step(30);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimeUtilTest, SetActionAtTimeInTheFutureWaitsForIt) {
    int calls = 0;
    TimeUtil::SetAction_at_time(host, engine().time() + 1.0, [&] { ++calls; });
    Step(29);
    EXPECT_EQ(calls, 0);
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeUtilTest, ADestroyedHostNeverCalls) {
    int calls = 0;
    TimeUtil::SetAction(host, 0.2, [&] { ++calls; });
    // The 0.2 seconds are still running here; the 30 frames that follow go well past them.
    engine::Node::Destroy(host->node());
    Step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimeUtilTest, ADeactivatedHostNeverCalls) {
    int calls = 0;
    TimeUtil::SetAction(host, 0.2, [&] { ++calls; });
    host->node()->SetActive(false);
    Step(30);
    EXPECT_EQ(calls, 0);
}

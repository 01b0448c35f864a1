/*
 * Checks how a StateStepper moves between states and what it records about the moves. Each probe
 * passes itself to the base as template argument, sets its first state in Begin and takes one step
 * per Run, so Begin has to come first. One probe logs its calls to show when a chosen state is
 * entered; the other changes state on every step to fill the transition record.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/StateStepper.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TransitionRing.h"

namespace {

// S_START leaves for S_A by one of the two verbs, after it may have chosen S_B already.
class StepperVerbProbe : public StateStepper<StepperVerbProbe> {
public:
    using StateOwner = StepperVerbProbe;
    bool now = false;
    bool chooseBFirst = false;
    std::vector<std::string> calls;

    // Writes m_nextfunc directly, so S_START needs no further promotion and the first Run enters
    // it with bFirst true.
    void Begin() { m_nextfunc = ST(S_START); }
    void Run() { Step(); }

    void S_START(bool bFirst) {
        Record("S_START", bFirst);
        // Makes a complete choice of S_B, which the verb below must not replace. GoNow still
        // decides the timing: S_B then runs in this step instead of the next.
        if (chooseBFirst) GoNextFrame(ST(S_B));
        if (now) GoNow(ST(S_A));
        else GoNextFrame(ST(S_A));
    }
    void S_A(bool bFirst) { Record("S_A", bFirst); }
    void S_B(bool bFirst) { Record("S_B", bFirst); }

private:
    void Record(const char* name, bool bFirst) { calls.push_back(std::string(name) + (bFirst ? "+" : "-")); }
};

// One state per step: S_START, S_A, S_B, S_A, S_B, ...
class StepperWalkProbe : public StateStepper<StepperWalkProbe> {
public:
    using StateOwner = StepperWalkProbe;
    void Begin() { m_nextfunc = ST(S_START); }
    void Run() { Step(); }
    // Each state leaves on its only call, so the number of steps equals the number of recorded
    // transitions.
    void S_START(bool) { GoNextFrame(ST(S_A)); }
    void S_A(bool) { GoNextFrame(ST(S_B)); }
    void S_B(bool) { GoNextFrame(ST(S_A)); }
};

} // namespace

TEST(StateStepperVerbs, NextFrameWaitsAStepNowRunsInThisOneAndAnEarlierChoiceWins) {
    struct Case {
        bool now;
        bool chooseBFirst;
        std::vector<std::string> afterOne;
        std::vector<std::string> afterTwo;
    };
    // With now and chooseBFirst both true, the first step logs "S_START+" and "S_B+"; the second
    // adds "S_B-" because S_B chooses nothing.
    const std::vector<Case> cases = {
        {false, false, {"S_START+"}, {"S_START+", "S_A+"}},
        {true, false, {"S_START+", "S_A+"}, {"S_START+", "S_A+", "S_A-"}},
        {false, true, {"S_START+"}, {"S_START+", "S_B+"}},
        {true, true, {"S_START+", "S_B+"}, {"S_START+", "S_B+", "S_B-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.now ? "GoNow" : "GoNextFrame") + (c.chooseBFirst ? " after a choice" : ""));
        StepperVerbProbe m;
        m.now = c.now;
        m.chooseBFirst = c.chooseBFirst;
        m.Begin();
        m.Run();
        EXPECT_EQ(m.calls, c.afterOne);
        m.Run();
        EXPECT_EQ(m.calls, c.afterTwo);
    }
}

class StateStepperRecord : public TestWorld {};

TEST_F(StateStepperRecord, KeepsTheLastTransitionsInOrderWithTheirFrames) {
    for (std::size_t total : {std::size_t{5}, TransitionRecord::kSize, std::size_t{40}, std::size_t{70}}) {
        SCOPED_TRACE(std::to_string(total) + " transitions");
        StepperWalkProbe m;
        m.Begin();
        long long first = -1;
        for (std::size_t k = 1; k <= total; ++k) {
            // This is the fixture's Step, not the machine's, which runs inside Run. It goes first
            // so the transition gets the new frame.
            Step();
            if (k == 1) first = engine().currentFrame();
            m.Run();
        }
        TransitionRing::ExpectLastOf(m.m_transitions, total, first);
    }
}

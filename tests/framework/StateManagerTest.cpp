/*
 * Drives state machines update by update and checks which states run, in what order and with which
 * flag. The probe classes derive from StateManager; a test sets their switches, steps them through
 * EventMachine::Update or directly through update, and compares what they logged with an expected
 * list. Leaving a state takes two stages: a choice is staged first, then promoted, and only a
 * later state call enters it. The event tests use the same probe to see which queued event is
 * current while a state runs.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/EventMachine.h"
#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "framework/TransitionRecord.h"
#include "tests/support/StateWait.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TransitionRing.h"

namespace {

// A machine whose states record their calls; the test decides what each state does next.
class ProbeControl : public StateManager {
    HAM_MACHINE(ProbeControl)
public:
    // State name plus "+" when bFirst was true or "-" when it was false, so "S_START+", "S_START-"
    // reads as an entry followed by a repeat.
    std::vector<std::string> calls;
    std::vector<std::string> seen;  // the CUR name each call saw
    int startNoWaitCalls = 0;       // S_START asks for NoWait this many times
    // When false, S_START returns before it stages or promotes anything, so the machine stays
    // there and a test can make the choices from outside.
    bool promoteToA = true;
    bool noWaitIntoA = false;

    void S_START(bool bFirst) {
        Record("S_START", bFirst);
        // Spends one request per call and returns before any staging, so the extra calls go to
        // S_START again.
        if (startNoWaitCalls > 0) {
            --startNoWaitCalls;
            NoWait();
            return;
        }
        if (!promoteToA) return;
        // A choice staged earlier is kept; S_A is only the default.
        if (!HasNextState()) SetNextState(ST(S_A));
        if (HasNextState()) {
            // NoWait asks for another state call within the same update, and GoNextState decides
            // which state receives it. Without NoWait the promoted state waits for the next
            // update.
            if (noWaitIntoA) NoWait();
            GoNextState();
        }
    }
    void S_A(bool bFirst) {
        Record("S_A", bFirst);
        // With the flag true br_YES stages S_B, and br_NO then leaves that choice alone, so S_A
        // leads to S_B and not to S_END.
        m_bYesNo = true;
        br_YES(ST(S_B));
        br_NO(ST(S_END));
        if (HasNextState()) {
            NoWait();
            GoNextState();
        }
    }
    void S_B(bool bFirst) {
        Record("S_B", bFirst);
        // Promotes without NoWait, which ends the chain: S_END has to wait for the next update.
        if (!HasNextState()) SetNextState(ST(S_END));
        if (HasNextState()) GoNextState();
    }
    void S_END(bool bFirst) {
        Record("S_END", bFirst);
        // Stages nothing itself, so the machine rests here until a choice comes from outside.
        if (HasNextState()) GoNextState();
    }

    // Let a test stage and compare states from outside. A reference is tied to its object, so the
    // same state of another machine compares unequal.
    State StateA() { return ST(S_A); }
    State StateB() { return ST(S_B); }
    State StateEnd() { return ST(S_END); }

private:
    void Record(const char* name, bool bFirst) {
        calls.push_back(std::string(name) + (bFirst ? "+" : "-"));
        // Null when there is no event manager, when CUR is empty or when it holds another event
        // type. An empty name is logged then, which keeps seen the same length as calls.
        auto* ev = m_eventmanager ? dynamic_cast<MainStateEvent*>(m_eventmanager->CUR.get()) : nullptr;
        seen.push_back(ev ? ev->name : "");
    }
};

std::shared_ptr<MainStateEvent> Button(const std::string& name) {
    return std::make_shared<MainStateEvent>(MainStateEventId::UI_BUTTON, nullptr, std::nullopt, name);
}

} // namespace

TEST(StateManager, StartThenOneStepEntersStartOnceWithFirstTrue) {
    EventMachine em(std::make_unique<ProbeControl>());
    // The EventMachine owns the probe; this borrowed pointer is valid only as long as em lives.
    auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
    m->promoteToA = false;
    em.Start();
    em.Update();
    EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+"}));
    EXPECT_EQ(m->GetStateName(), "S_START");
    em.Update();
    EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+", "S_START-"}));
}

TEST(StateManager, PromotedStateRunsNextStepOrAtOnceWithNoWait) {
    for (bool noWait : {false, true}) {
        EventMachine em(std::make_unique<ProbeControl>());
        auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
        m->noWaitIntoA = noWait;
        em.Start();
        em.Update();
        if (noWait) {
            // S_A runs in the same step and chains on with NoWait into S_B.
            EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+", "S_A+", "S_B+"}));
        } else {
            // S_START promoted S_A without NoWait, so S_A shows up only after the next update.
            // S_A's own NoWait then pulls S_B into that same update.
            EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+"}));
            em.Update();
            EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+", "S_A+", "S_B+"}));
        }
    }
}

TEST(StateManager, NoWaitWithoutPromotionCallsTheSameStateAgain) {
    EventMachine em(std::make_unique<ProbeControl>());
    auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
    // The first two calls each ask for NoWait and the third finds the count at zero, so one update
    // gives one "+" and two "-".
    m->startNoWaitCalls = 2;
    m->promoteToA = false;
    em.Start();
    em.Update();
    EXPECT_EQ(m->calls, (std::vector<std::string>{"S_START+", "S_START-", "S_START-"}));
}

TEST(StateManager, ChosenButUnpromotedStateStaysChosen) {
    ProbeControl m;
    m.promoteToA = false;
    m.Start();
    m.update();
    // Staged but not promoted: S_START returns early in both updates below, so S_B stays staged
    // until GoNextState promotes it and one more update enters it.
    m.SetNextState(m.StateB());
    m.update();
    m.update();
    EXPECT_TRUE(m.HasNextState());
    EXPECT_EQ(m.GetStateName(), "S_START");
    m.GoNextState();
    m.update();
    EXPECT_EQ(m.GetStateName(), "S_B");
}

TEST(StateManager, PerFrameActionsRunAfterEveryStepEvenWithoutAState) {
    ProbeControl m;
    int runs = 0;
    m.UpdateFunc_add([&] { ++runs; });
    // A null action must not disturb the others: runs still reaches 2 after two updates.
    m.UpdateFunc_add(nullptr);
    m.update();
    m.update();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(m.calls.empty());
    m.UpdateFunc_clear();
    m.update();
    EXPECT_EQ(runs, 2);
}

TEST(StateManager, IsEndOnlyOnceEndIsCurrent) {
    ProbeControl m;
    m.promoteToA = false;
    m.Start();
    m.update();
    m.SetNextState(m.StateEnd());
    EXPECT_FALSE(m.IsEnd());
    // Promotion alone does not make S_END current; the update that runs it does.
    m.GoNextState();
    EXPECT_FALSE(m.IsEnd());
    m.update();
    EXPECT_TRUE(m.IsEnd());
}

TEST(StateManager, BranchesChangeNothingAfterAnotherChoice) {
    ProbeControl m;
    m.SetNextState(m.StateA());
    m.m_bYesNo = true;
    m.br_YES(m.StateB());
    m.br_NO(m.StateEnd());
    EXPECT_TRUE(m.m_tempfunc == m.StateA());
    m.GoNextState();
    // Promotion emptied the stage, but the flag is still true, so br_NO does nothing and br_YES
    // can stage S_B. This also shows that the blocked br_YES above did not use up the flag.
    m.br_NO(m.StateEnd());
    EXPECT_FALSE(m.HasNextState());
    m.br_YES(m.StateB());
    EXPECT_TRUE(m.m_tempfunc == m.StateB());
}

TEST(StateManager, StateReferencesAreEqualForTheSameMemberOfTheSameObject) {
    ProbeControl a, b;
    EXPECT_TRUE(a.StateA() == a.StateA());
    EXPECT_FALSE(a.StateA() == a.StateB());
    EXPECT_FALSE(a.StateA() == b.StateA());
}

TEST(StateManager, SubStatesReturnToTheirCaller) {
    ProbeControl m;
    // The first state runs next and the second is the one to return to. GoSubState and ReturnState
    // both promote on their own, so an update is enough after each.
    m.GoSubState(m.StateEnd(), m.StateB());
    m.update();
    EXPECT_EQ(m.GetStateName(), "S_END");
    m.ReturnState();
    m.update();
    EXPECT_EQ(m.GetStateName(), "S_B");
}

TEST(EventQueue, EventsPushedInOneFrameAreCurForOneStepEach) {
    EventMachine em(std::make_unique<ProbeControl>());
    auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
    m->promoteToA = false;
    em.Start();
    em.m_eventManager->Push(Button("first"));
    em.m_eventManager->Push(Button("second"));
    EXPECT_EQ(em.m_eventManager->countEvent(), 2);
    // Each update makes the next queued event CUR for that step only; the third finds the queue
    // empty and logs "".
    em.Update();
    em.Update();
    em.Update();
    EXPECT_EQ(m->seen, (std::vector<std::string>{"first", "second", ""}));
    EXPECT_FALSE(em.m_eventManager->existEvent());
}

TEST(EventQueue, EveryStateOfANoWaitChainSeesTheSameCur) {
    EventMachine em(std::make_unique<ProbeControl>());
    auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
    // One update now runs S_START, S_A and S_B, so CUR has to change per update and not per state
    // call.
    m->noWaitIntoA = true;
    em.Start();
    em.m_eventManager->Push(Button("tap"));
    em.Update();
    EXPECT_EQ(m->seen, (std::vector<std::string>{"tap", "tap", "tap"}));
}

TEST(EventQueue, StartingAgainKeepsQueuedEventsAndActions) {
    EventMachine em(std::make_unique<ProbeControl>());
    auto* m = static_cast<ProbeControl*>(em.m_stateManager.get());
    m->promoteToA = false;
    int runs = 0;
    m->UpdateFunc_add([&] { ++runs; });
    em.Start();
    em.Update();
    em.m_eventManager->Push(Button("kept"));
    // Enters S_START afresh, hence the "+", while the event pushed just before and the action
    // added before the first Start both survive.
    em.Start();
    em.Update();
    EXPECT_EQ(m->calls.back(), "S_START+");
    EXPECT_EQ(m->seen.back(), "kept");
    EXPECT_EQ(runs, 2);
}

TEST(MachineFactory, CreatesRegisteredMachinesByClassName) {
    auto root = EventMachine::FromClassName("MainControl");
    // Must stop the test on null, because the next line dereferences root.
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->m_stateManager->GetClassName(), "MainControl");
    EXPECT_EQ(EventMachine::FromClassName("NoSuchControl"), nullptr);
}

namespace {

// S_START leaves by one of the two verbs for S_A, after a branch may have staged S_B.
class VerbProbe : public StateManager {
    HAM_MACHINE(VerbProbe)
public:
    // BranchYes and SetNext stage S_B by two different routes before the verb names S_A.
    enum class Staging { None, BranchYes, SetNext };
    bool now = false;
    Staging staging = Staging::None;
    std::vector<std::string> calls;

    void S_START(bool bFirst) {
        Record("S_START", bFirst);
        m_bYesNo = true;
        if (staging == Staging::BranchYes) br_YES(ST(S_B));
        if (staging == Staging::SetNext) SetNextState(ST(S_B));
        // Both verbs promote as well as stage. If S_B is already staged they promote it and drop
        // S_A, and GoNow also runs the promoted state in this update.
        if (now) GoNow(ST(S_A));
        else GoNextFrame(ST(S_A));
    }
    void S_A(bool bFirst) { Record("S_A", bFirst); }
    void S_B(bool bFirst) { Record("S_B", bFirst); }
    void S_END(bool) {}

private:
    void Record(const char* name, bool bFirst) { calls.push_back(std::string(name) + (bFirst ? "+" : "-")); }
};

// One state per update: S_START, S_A, S_B, S_A, S_B, ...
class WalkProbe : public StateManager {
    HAM_MACHINE(WalkProbe)
public:
    // Every state leaves on every call, so each update makes exactly one transition, counting the
    // entry into S_START as the first.
    void S_START(bool) { GoNextFrame(ST(S_A)); }
    void S_A(bool) { GoNextFrame(ST(S_B)); }
    void S_B(bool) { GoNextFrame(ST(S_A)); }
    void S_END(bool) {}
};

} // namespace

TEST(StateManagerVerbs, NextFrameWaitsAnUpdateNowRunsInThisOneAndAStagedBranchWins) {
    using S = VerbProbe::Staging;
    struct Case {
        bool now;
        S staging;
        std::vector<std::string> afterOne;
        std::vector<std::string> afterTwo;
    };
    // Full logs after one and two updates. With GoNow and BranchYes, S_START stages S_B and GoNow
    // runs it at once; the second update then repeats S_B with "-", since S_B never leaves.
    const std::vector<Case> cases = {
        {false, S::None, {"S_START+"}, {"S_START+", "S_A+"}},
        {true, S::None, {"S_START+", "S_A+"}, {"S_START+", "S_A+", "S_A-"}},
        {false, S::BranchYes, {"S_START+"}, {"S_START+", "S_B+"}},
        {true, S::BranchYes, {"S_START+", "S_B+"}, {"S_START+", "S_B+", "S_B-"}},
        {false, S::SetNext, {"S_START+"}, {"S_START+", "S_B+"}},
        {true, S::SetNext, {"S_START+", "S_B+"}, {"S_START+", "S_B+", "S_B-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.now ? "GoNow" : "GoNextFrame") + " staging " + std::to_string(static_cast<int>(c.staging)));
        VerbProbe m;
        m.now = c.now;
        m.staging = c.staging;
        m.Start();
        m.update();
        EXPECT_EQ(m.calls, c.afterOne);
        EXPECT_FALSE(m.HasNextState());  // the staged state was promoted, not left behind
        m.update();
        EXPECT_EQ(m.calls, c.afterTwo);
    }
}

class StateManagerRecord : public TestWorld {};

TEST_F(StateManagerRecord, KeepsTheLastTransitionsInOrderWithTheirFrames) {
    for (std::size_t total : {std::size_t{5}, TransitionRecord::kSize, std::size_t{40}, std::size_t{70}}) {
        SCOPED_TRACE(std::to_string(total) + " transitions");
        WalkProbe m;
        m.Start();
        long long first = -1;
        for (std::size_t k = 1; k <= total; ++k) {
            // Has to come before update, so that the transition is recorded under the frame just
            // reached.
            Step();
            if (k == 1) first = engine().currentFrame();
            m.update();
        }
        TransitionRing::ExpectLastOf(m.m_transitions, total, first);
    }
}

TEST(StateWaitVerdict, AFailedWaitNamesBothStatesAndListsTheTransitions) {
    WalkProbe m;
    m.Start();
    for (int i = 0; i < 3; ++i) m.update();  // S_START, S_A, S_B
    EXPECT_TRUE(StateWait::Verdict("S_B", m.GetStateName(), &m.m_transitions));
    const ::testing::AssertionResult missed = StateWait::Verdict("S_END", m.GetStateName(), &m.m_transitions);
    ASSERT_FALSE(missed);
    const std::string text = missed.message();
    EXPECT_NE(text.find("waited for S_END, the machine is in S_B"), std::string::npos) << text;
    // No engine runs here: the frames read -1.
    EXPECT_NE(text.find("frame -1: (none) -> S_START\nframe -1: S_START -> S_A\nframe -1: S_A -> S_B\n"), std::string::npos)
        << text;
    // An empty state name and a null record must still give a readable message.
    const std::string gone = StateWait::Verdict("S_END", "", nullptr).message();
    EXPECT_NE(gone.find("(no state)"), std::string::npos) << gone;
    EXPECT_NE(gone.find("no machine"), std::string::npos) << gone;
}

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicLeaveControl.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {

using E = LogicLeaveControl::E;
using R = LogicLeaveControl::R;

// One answer as the callback saw it: to which request, what, and in which frame.
struct Answer {
    E asked;
    R answer;
    long long frame;
    bool operator==(const Answer&) const = default;
};

DateTime Utc(int h, int mi = 0) { return DateTime(2021, 3, 4, h, mi, 0, DateTimeKind::Utc); }

}  // namespace

class LogicLeaveControlTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        DateTime::SetNowOverride(Utc(12));
        G::set_play_mode(PlayMode::PLAY);
        m_llc = engine::Node::Create("Logic")->AddComponent<LogicLeaveControl>();
        Step(2);  // S_START, then S_INIT: a request asked now is answered in the next frame
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    void Ask(E e) {
        m_llc->Req(e, [this, e](R r) { m_answers.push_back({e, r, engine().frameCount()}); });
    }
    // Asks and runs one frame; the answer that frame gave.
    std::optional<R> AskAndStep(E e) {
        const auto before = m_answers.size();
        Ask(e);
        Step();
        if (m_answers.size() != before + 1) return std::nullopt;
        return m_answers.back().answer;
    }
    // The player has had the away-time calculation and stands on the home screen.
    void OnHomeAfterCalculation() {
        G::current_ui_clrset("UIHomeControl");
        ASSERT_EQ(AskAndStep(E::enter_home), R::call_aiplay);
        ASSERT_TRUE(G::b_ai_ok);
    }
    // The stamp lies an hour back; GetLeaveTime reads 0 again once it is moved to now.
    static void StampAnHourAgo() { GameTime::SetLeaveTime(3600.0f); }
    static bool Recorded() { return GameTime::GetLeaveTime() == 0.0f; }
    std::string StateName() const { return m_llc->m_curfunc.name; }

    LogicLeaveControl* m_llc = nullptr;
    std::vector<Answer> m_answers;
};

TEST_F(LogicLeaveControlTest, StartsInitialisedAndWaitingAndClearsItsSingletonWhenDestroyed) {
    EXPECT_EQ(LogicLeaveControl::V, m_llc);
    EXPECT_FALSE(G::b_ai_ok);
    EXPECT_EQ(StateName(), "S_INIT");  // waiting is entered on the third frame
    Step();
    EXPECT_EQ(StateName(), "S_WAIT_REQUEST");
    Step(5);
    EXPECT_EQ(StateName(), "S_WAIT_REQUEST");
    EXPECT_FALSE(m_llc->IsEnd());

    engine::Component::Destroy(m_llc);
    Step();
    EXPECT_EQ(LogicLeaveControl::V, nullptr);
}

TEST_F(LogicLeaveControlTest, InitialisationClearsAiOkAndSetsTheSingletonOnItsSecondFrame) {
    G::b_ai_ok = true;
    auto* fresh = engine::Node::Create("Fresh")->AddComponent<LogicLeaveControl>();
    Step();
    EXPECT_TRUE(G::b_ai_ok);
    EXPECT_EQ(LogicLeaveControl::V, m_llc);
    Step();
    EXPECT_FALSE(G::b_ai_ok);
    EXPECT_EQ(LogicLeaveControl::V, fresh);
}

TEST_F(LogicLeaveControlTest, EnterHomeInTutorialAnswersNoneAndLeavesAiOkAsItWas) {
    G::set_play_mode(PlayMode::TUTORIAL);
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        G::b_ai_ok = before;
        EXPECT_EQ(AskAndStep(E::enter_home), R::none);
        EXPECT_EQ(G::b_ai_ok, before);
        Step();  // back to waiting one frame after a none answer
        EXPECT_EQ(StateName(), "S_WAIT_REQUEST");
    }
}

TEST_F(LogicLeaveControlTest, EnterHomeInPlayAnswersCallAiplayInThePickUpFrameAndSetsAiOk) {
    Ask(E::enter_home);
    EXPECT_TRUE(m_answers.empty());  // nothing happens before the machine's next step
    const long long frame = engine().frameCount();
    Step();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0], (Answer{E::enter_home, R::call_aiplay, frame}));
    EXPECT_TRUE(G::b_ai_ok);
    // The calculation's own first step moves the stamp, not this machine.
    EXPECT_EQ(StateName(), "S_WAIT_REQUEST");
    Step(3);
    EXPECT_EQ(m_answers.size(), 1u);  // answered exactly once
}

TEST_F(LogicLeaveControlTest, TimerRecordsOnlyAfterTheCalculationWithTheHomeScreenOnTop) {
    struct Case {
        const char* name;
        bool aiOk;
        std::vector<std::string> uiStack;
        bool records;
    };
    const Case cases[] = {
        {"home after calculation", true, {"UIHomeControl"}, true},
        {"shop over home", true, {"UIHomeControl", "UIShopControl"}, false},
        {"home without calculation", false, {"UIHomeControl"}, false},
        {"empty screen stack", true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G::current_ui_clrset("x");
        G::current_ui_pop();
        for (const auto& s : c.uiStack) G::current_ui_push(s);
        G::b_ai_ok = c.aiOk;
        StampAnHourAgo();
        EXPECT_EQ(AskAndStep(E::timer), R::none);
        EXPECT_EQ(Recorded(), c.records);
        EXPECT_EQ(G::b_ai_ok, c.aiOk);  // the timer never touches the flag
        EXPECT_TRUE(m_llc->m_callstack.empty());
        Step();
    }
}

TEST_F(LogicLeaveControlTest, GoBackendRecordsFirstThenClearsAiOkAndASecondOneRecordsNothing) {
    OnHomeAfterCalculation();
    StampAnHourAgo();
    EXPECT_EQ(AskAndStep(E::go_backend), R::none);
    EXPECT_TRUE(Recorded());
    EXPECT_FALSE(G::b_ai_ok);
    Step();

    DateTime::SetNowOverride(Utc(12, 30));
    EXPECT_EQ(AskAndStep(E::go_backend), R::none);
    EXPECT_FLOAT_EQ(GameTime::GetLeaveTime(), 1800.0f);
    EXPECT_FALSE(G::b_ai_ok);
}

TEST_F(LogicLeaveControlTest, TimeOffTheHomeScreenCountsAsAwayUntilTheNextCalculation) {
    OnHomeAfterCalculation();
    Step();
    for (E leave : {E::leave_home, E::ret_backend}) {
        SCOPED_TRACE(EnumUtil::ToString(leave));
        EXPECT_EQ(AskAndStep(leave), R::none);
        EXPECT_FALSE(G::b_ai_ok);
        Step();
        StampAnHourAgo();
        EXPECT_EQ(AskAndStep(E::timer), R::none);
        EXPECT_FALSE(Recorded());
        Step();

        EXPECT_EQ(AskAndStep(E::enter_home), R::call_aiplay);
        EXPECT_EQ(AskAndStep(E::timer), R::none);
        EXPECT_TRUE(Recorded());
        Step();
    }
}

TEST_F(LogicLeaveControlTest, EventsWithoutAnEffectAreAnsweredNone) {
    OnHomeAfterCalculation();
    Step();
    for (E e : {E::none, E::tuto_end, E::back_home, static_cast<E>(42), static_cast<E>(-1)}) {
        SCOPED_TRACE(static_cast<int>(e));
        StampAnHourAgo();
        EXPECT_EQ(AskAndStep(e), R::none);
        EXPECT_TRUE(G::b_ai_ok);
        EXPECT_FALSE(Recorded());
        EXPECT_EQ(m_llc->m_e, e);  // the last event stays readable
        Step();
    }
}

TEST_F(LogicLeaveControlTest, ATimerAskedWhileEnterHomeIsPendingIsAnsweredToo) {
    G::current_ui_clrset("UIHomeControl");
    StampAnHourAgo();
    Ask(E::enter_home);
    Ask(E::timer);
    const long long frame = engine().frameCount();
    Step();
    // call_aiplay returns to waiting at once, so the timer follows in the same frame and already
    // sees the calculation's flag.
    const std::vector<Answer> expected{{E::enter_home, R::call_aiplay, frame}, {E::timer, R::none, frame}};
    EXPECT_EQ(m_answers, expected);
    EXPECT_TRUE(Recorded());
    EXPECT_EQ(m_llc->PendingRequests(), 0u);
}

TEST_F(LogicLeaveControlTest, QueuedRequestsAreAnsweredOnceEachInTheOrderAsked) {
    OnHomeAfterCalculation();
    Step();
    m_answers.clear();
    StampAnHourAgo();
    // Pause and focus notices both report the loss of the foreground, then both the return.
    for (E e : {E::go_backend, E::go_backend, E::ret_backend, E::ret_backend}) Ask(e);
    const long long first = engine().frameCount();
    Step(8);
    // A none answer brings the machine back to waiting one frame later.
    const std::vector<Answer> expected{{E::go_backend, R::none, first},
                                       {E::go_backend, R::none, first + 1},
                                       {E::ret_backend, R::none, first + 2},
                                       {E::ret_backend, R::none, first + 3}};
    EXPECT_EQ(m_answers, expected);
    EXPECT_TRUE(Recorded());  // by the first go_backend only: it cleared the flag for the rest
    EXPECT_FALSE(G::b_ai_ok);
}

TEST_F(LogicLeaveControlTest, ARequestAskedFromACallbackIsQueuedAndAnswered) {
    m_llc->Req(E::enter_home, [this](R r) {
        m_answers.push_back({E::enter_home, r, engine().frameCount()});
        Ask(E::leave_home);
    });
    Step(3);
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].asked, E::leave_home);
    EXPECT_EQ(m_answers[1].answer, R::none);
    EXPECT_FALSE(G::b_ai_ok);
}

TEST_F(LogicLeaveControlTest, ARequestWithoutACallbackIsIgnoredAndDisplacesNothing) {
    Ask(E::enter_home);
    m_llc->Req(E::leave_home, nullptr);
    EXPECT_EQ(m_llc->PendingRequests(), 1u);
    Step(3);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].answer, R::call_aiplay);
    EXPECT_TRUE(G::b_ai_ok);
}

TEST_F(LogicLeaveControlTest, ARequestAskedBeforeInitialisationIsKeptAndAnswered) {
    auto* fresh = engine::Node::Create("Fresh")->AddComponent<LogicLeaveControl>();
    fresh->Req(E::enter_home, [this](R r) { m_answers.push_back({E::enter_home, r, engine().frameCount()}); });
    Step(3);  // S_START, S_INIT, then the request
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].answer, R::call_aiplay);
}

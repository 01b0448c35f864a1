/*
 * Checks how the app's life-cycle notices reach the save, the background logic, the satiety clock
 * and the scheduled notices. Each test sends notices through AppLifecycle, and BaseMain turns them
 * into saves and into requests to the machine behind LogicLeaveControl::V. The fixture points the
 * static V pointers at its own components, so a test can swap or clear them to redirect the
 * requests. Saves are compared as differences from a count taken at the start, while requests are
 * read as absolute queue lengths.
 */
#include <string>

#include "debug/DebugParameter.h"
#include "engine/AppLifecycle.h"
#include "engine/LocalPushPlugin.h"
#include "engine/Node.h"
#include "model/G.h"
#include "model/LogicLeaveControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PlayerPrefsUtil.h"
#include "services/NotificationManager.h"
#include "session/BaseMain.h"
#include "tests/support/TestWorld.h"

using engine::AppLifecycle;
using Notice = engine::AppLifecycle::Notice;

namespace {

// Id of the one push notice the fixture schedules; its disappearance is the sign that the notices
// were rescheduled.
constexpr int kReminder = 120;

// BaseMain on a live node; the background logic and the satiety clock sit on an inactive node
// so their requests stay queued where the test can count them.
class LifeCycle : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        G::PlayInBG = false;
        PlayerPrefsUtil::ResetTable();
        PlayerPrefsUtil::SetString("{5E0C7C36-0E5B-4D0B-9C55-0D8E3C3F7A11}", "kept");
        logic = engine::Node::Create("logic");
        logic->SetActive(false);
        leave = logic->AddComponent<LogicLeaveControl>();
        clock = logic->AddComponent<LogicManpukuParamControl>();
        LogicLeaveControl::V = leave;
        LogicManpukuParamControl::V = clock;
        // Starts out true so that a test can see the clock being stopped.
        clock->m_calc_enable = true;
        engine::Node* base = engine::Node::Create("base");
        debug = base->AddComponent<DebugParameter>();
        // Any value other than zero works here; the return to the foreground is expected to clear
        // it to 0.
        debug->m_leavehours_from_background = 12.0f;
        main = base->AddComponent<BaseMain>();
        Step();
        // Scheduled after the first step, so nothing BaseMain does while starting can remove it
        // before a test begins.
        engine::LocalPushPlugin::Instance().Schedule("reminder", "title", 3600, kReminder);
    }
    // The static pointers must not outlive the nodes they point to, so they are cleared before the
    // base teardown.
    void TearDown() override {
        LogicLeaveControl::V = nullptr;
        LogicManpukuParamControl::V = nullptr;
        G::PlayInBG = false;
        NotificationManager::GetInstance()->CancelLocalPush(kReminder);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    bool ReminderScheduled() const { return engine::LocalPushPlugin::Instance().scheduled().count(kReminder) != 0; }

    engine::Node* logic = nullptr;
    LogicLeaveControl* leave = nullptr;
    LogicManpukuParamControl* clock = nullptr;
    DebugParameter* debug = nullptr;
    BaseMain* main = nullptr;
};

}  // namespace

TEST_F(LifeCycle, LeavingSavesTwiceAsksTwiceAndStopsTheSatietyClock) {
    ASSERT_EQ(BaseMain::V, main);
    const int saves = PlayerPrefsUtil::saveCount();
    AppLifecycle::Notify(Notice::Pause);
    AppLifecycle::Notify(Notice::FocusLost);
    EXPECT_EQ(PlayerPrefsUtil::saveCount() - saves, 2);
    // Pause and focus loss each save and each queue a request; the second is not merged with the
    // first.
    EXPECT_EQ(leave->PendingRequests(), 2u);
    EXPECT_TRUE(G::PlayInBG);
    EXPECT_FALSE(clock->m_calc_enable);
    EXPECT_TRUE(PlayerPrefsUtil::GetString(PlayerPrefsUtil::SAVEDATENAME).has_value() ||
                PlayerPrefsUtil::CUR_SAVEVAL.has_value());
}

TEST_F(LifeCycle, ReturningReschedulesTheNoticesOnceOnFocusAndLeavesTheClockStopped) {
    AppLifecycle::Notify(Notice::Pause);
    AppLifecycle::Notify(Notice::FocusLost);
    const int saves = PlayerPrefsUtil::saveCount();
    AppLifecycle::Notify(Notice::Resume);
    EXPECT_TRUE(ReminderScheduled());  // the resume notice alone does not reschedule
    EXPECT_TRUE(G::PlayInBG);
    // Two requests from leaving plus one from the resume make 3, and the focus gain below makes 4.
    EXPECT_EQ(leave->PendingRequests(), 3u);
    AppLifecycle::Notify(Notice::FocusGained);
    EXPECT_FALSE(ReminderScheduled());
    EXPECT_FALSE(G::PlayInBG);
    EXPECT_EQ(leave->PendingRequests(), 4u);
    EXPECT_EQ(debug->m_leavehours_from_background, 0.0f);
    EXPECT_FALSE(clock->m_calc_enable);
    // Coming back only asks and reschedules; it must not write a save.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
}

TEST_F(LifeCycle, AFocusLossAloneSavesAsksAndFlagsTheBackground) {
    const int saves = PlayerPrefsUtil::saveCount();
    AppLifecycle::Notify(Notice::FocusLost);
    EXPECT_EQ(PlayerPrefsUtil::saveCount() - saves, 1);
    EXPECT_EQ(leave->PendingRequests(), 1u);
    EXPECT_TRUE(G::PlayInBG);
    EXPECT_FALSE(clock->m_calc_enable);
}

TEST_F(LifeCycle, TheRequestsCarryTheLeaveAndReturnEvents) {
    struct Case {
        Notice notice;
        LogicLeaveControl::E expected;
    };
    for (const Case& c : {Case{Notice::Pause, LogicLeaveControl::E::go_backend},
                          Case{Notice::FocusLost, LogicLeaveControl::E::go_backend},
                          Case{Notice::Resume, LogicLeaveControl::E::ret_backend},
                          Case{Notice::FocusGained, LogicLeaveControl::E::ret_backend}}) {
        // A fresh machine takes the one request as its first work.
        engine::Node* n = engine::Node::Create("machine");
        // Inactive until the notice has been counted, so the request stays in the queue;
        // activating the node then lets the machine work it off.
        n->SetActive(false);
        auto* m = n->AddComponent<LogicLeaveControl>();
        LogicLeaveControl::V = m;
        AppLifecycle::Notify(c.notice);
        ASSERT_EQ(m->PendingRequests(), 1u);
        n->SetActive(true);
        for (int i = 0; i < 30 && m->PendingRequests() != 0; ++i) Step();
        EXPECT_EQ(m->PendingRequests(), 0u);
        EXPECT_EQ(m->m_e, c.expected);
        engine::Node::Destroy(n);
        Step();
        LogicLeaveControl::V = leave;
    }
}

TEST_F(LifeCycle, QuitSavesOnceMore) {
    const int saves = PlayerPrefsUtil::saveCount();
    AppLifecycle::Notify(Notice::Quit);
    EXPECT_EQ(PlayerPrefsUtil::saveCount() - saves, 1);
    // Quitting saves but queues no request, unlike the other notices.
    EXPECT_EQ(leave->PendingRequests(), 0u);
}

TEST_F(LifeCycle, TheTimerAsksEverySixtySecondsFromTheStart) {
    // SetUp has already run one step, so the start is moved back by that frame.
    const double start = engine().time() - engine().deltaTime();
    auto runTo = [&](double t) {
        while (engine().time() < start + t) Step();
    };
    runTo(59.9);
    EXPECT_EQ(leave->PendingRequests(), 0u);
    // Requests fall due at 60 and 120 seconds. Each mark is checked 0.1 seconds before and after,
    // so the queue reads 0, 1, 1 and 2.
    runTo(60.1);
    EXPECT_EQ(leave->PendingRequests(), 1u);
    runTo(119.9);
    EXPECT_EQ(leave->PendingRequests(), 1u);
    runTo(120.1);
    EXPECT_EQ(leave->PendingRequests(), 2u);
}

TEST_F(LifeCycle, WithoutTheLogicOrTheClockEveryNoticeStillWorks) {
    LogicLeaveControl::V = nullptr;
    LogicManpukuParamControl::V = nullptr;
    const int saves = PlayerPrefsUtil::saveCount();
    for (Notice n : {Notice::Pause, Notice::FocusLost, Notice::Resume, Notice::FocusGained, Notice::Quit})
        AppLifecycle::Notify(n);
    // Of the five notices only pause, focus loss and quit save, which gives 3.
    EXPECT_EQ(PlayerPrefsUtil::saveCount() - saves, 3);
    EXPECT_FALSE(G::PlayInBG);
    // The fixture's clock still exists but V no longer points to it, so the notices cannot stop
    // it.
    EXPECT_TRUE(clock->m_calc_enable);
    EXPECT_EQ(leave->PendingRequests(), 0u);
    // At 30 steps a second this is 61 seconds, enough to pass the first timer mark.
    Step(30 * 61);  // the timer skips its request too
    EXPECT_EQ(leave->PendingRequests(), 0u);
}

/*
 * Routes each life-cycle notice to one of three handlers, which pass requests to the background
 * logic, save the key table and set shared play flags. The subscription lasts from Awake to
 * OnDestroy or the destructor; the timer begins later, in Start. The logic and clock singletons
 * are looked up at each use, so a notice that comes before they exist skips them.
 */
#include "session/BaseMain.h"

#include "debug/DebugParameter.h"
#include "model/G.h"
#include "model/LogicLeaveControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PlayerPrefsUtil.h"
#include "services/LocalPushApp.h"

namespace {

// The notices never wait for the logic's answer.
void Ask(LogicLeaveControl::E e) {
    if (LogicLeaveControl::V) LogicLeaveControl::V->Req(e, [](LogicLeaveControl::R) {});
}

void StopSatietyClock() {
    if (LogicManpukuParamControl::V) LogicManpukuParamControl::V->m_calc_enable = false;
}

}  // namespace

void BaseMain::Awake() {
    m_token = engine::AppLifecycle::Subscribe([this](engine::AppLifecycle::Notice n) { OnNotice(n); });
}

void BaseMain::Start() {
    V = this;
    StartRoutine(TimeStampRoutine());
}

void BaseMain::OnDestroy() {
    engine::AppLifecycle::Unsubscribe(m_token);
    m_token = 0;
    // Another instance may have taken V since; its registration must stay.
    if (V == this) V = nullptr;
}

// OnDestroy zeroes the token, so this passes a live one only when OnDestroy never ran.
BaseMain::~BaseMain() { engine::AppLifecycle::Unsubscribe(m_token); }

void BaseMain::OnNotice(engine::AppLifecycle::Notice n) {
    using N = engine::AppLifecycle::Notice;
    switch (n) {
        case N::Pause: OnApplicationPause(true); break;
        case N::Resume: OnApplicationPause(false); break;
        case N::FocusLost: OnApplicationFocus(false); break;
        case N::FocusGained: OnApplicationFocus(true); break;
        case N::Quit: OnApplicationQuit(); break;
    }
}

void BaseMain::OnApplicationPause(bool paused) {
    // Resuming only tells the logic; the play flag, the debug hours and the local notices are
    // handled when the focus returns.
    if (!paused) {
        Ask(LogicLeaveControl::E::ret_backend);
        return;
    }
    Ask(LogicLeaveControl::E::go_backend);
    PlayerPrefsUtil::Save();
    StopSatietyClock();
}

void BaseMain::OnApplicationFocus(bool focus) {
    if (!focus) {
        Ask(LogicLeaveControl::E::go_backend);
        G::PlayInBG = true;
        PlayerPrefsUtil::Save();
        StopSatietyClock();
        return;
    }
    Ask(LogicLeaveControl::E::ret_backend);
    if (DebugParameter::V) DebugParameter::V->m_leavehours_from_background = 0.0f;
    LocalPushApp::SetPush(false);
    G::PlayInBG = false;
}

void BaseMain::OnApplicationQuit() { PlayerPrefsUtil::Save(); }

engine::Routine BaseMain::TimeStampRoutine() {
    for (;;) {
        // The wait comes first, so the first request goes out one full interval after Start. The
        // interval is read anew each round, so a change applies from the next wait.
        co_await engine::WaitSeconds{m_timeStampInterval};
        Ask(LogicLeaveControl::E::timer);
    }
}

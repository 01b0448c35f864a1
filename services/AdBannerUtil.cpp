/*
 * Turns show and hide calls into short routines, hosted by G::mono, that hand one request at a
 * time to AdmobBannerControl. m_bBannerIdealOnOff records what the callers want, m_busy says that
 * a request has not been answered, and m_cur holds the routine now working. Each new call stops
 * the one before, so the latest wins. The first hide also starts a watchdog that repeats the
 * hiding while the banner is unwanted.
 */
#include "services/AdBannerUtil.h"

#include "debug/DebugPrimary.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ads/AdService.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/AdmobBannerControl.h"

namespace {

constexpr double kWatchdogSeconds = 5.0;
constexpr double kStopIfSeconds = 10.0;

engine::Component* Host() { return G::mono.get(); }

}  // namespace

float AdBannerUtil::GetSmartBannerHeight(float margin) {
    return engine::ads::SmartBannerHeight(UIUtil::GetDPI(), static_cast<float>(engine::Screen::height()),
                                          UIUtil::IsiPad(), margin);
}

void AdBannerUtil::StopCurrent() {
    // Stopping needs a live engine; without one the handle is just forgotten.
    if (m_cur.IsRunning() && engine::Engine::HasCurrent()) engine::Engine::Current().StopRoutine(m_cur);
    m_cur = {};
}

void AdBannerUtil::ShowBanner(bool up_low) {
    m_bBannerIdealOnOff = true;
    m_position = up_low ? 1 : 0;
    ++m_show_requests;
    StopCurrent();
    engine::Component* host = Host();
    if (!AdmobBannerControl::V || !host) return;  // before the app scene: the wish alone
    m_cur = host->StartRoutine(ShowRoutine(up_low));
    // A routine may have finished by the time StartRoutine returns. Its handle is dropped, so
    // m_cur stands only for work still going on.
    if (!m_cur.IsRunning()) m_cur = {};
}

void AdBannerUtil::HideBanner() {
    m_bBannerIdealOnOff = false;
    ++m_hide_requests;
    HideBanner_wo_flg();
    engine::Component* host = Host();
    // The watchdog never ends by itself, so the test keeps repeated hides from starting a second
    // one.
    if (host && !m_stopIfIdealOff_task_co.IsRunning()) m_stopIfIdealOff_task_co = host->StartRoutine(Watchdog());
}

// Hides without touching the recorded wish, which lets StopIf and the watchdog use it without
// posing as a caller's decision.
void AdBannerUtil::HideBanner_wo_flg() {
    StopCurrent();
    engine::Component* host = Host();
    if (!AdmobBannerControl::V || !host) return;
    m_cur = host->StartRoutine(HideRoutine());
    if (!m_cur.IsRunning()) m_cur = {};
}

void AdBannerUtil::StopIf() {
    if (!DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use() || !DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE().m_use())
        return;
    const double now = engine::Engine::Current().time();
    if (now > m_adbanner_timeoff) HideBanner_wo_flg();
    // The deadline moves with every call, so only a call after a long enough gap hides the banner.
    // Calls at 3, 8 and 20 seconds set it to 13, 18 and 30: the first and the third hide, the
    // second doesn't.
    m_adbanner_timeoff = now + kStopIfSeconds;
}

engine::Routine AdBannerUtil::ShowRoutine(bool up_low) {
    AdmobBannerControl* v = AdmobBannerControl::V;
    if (!v) co_return;
    if (m_busy) {
        v->m_termsig = true;
        co_await engine::NextFrame{};
        // The machine ends the waiting show (destroying its view) and comes back to its idle state.
        while ((v = AdmobBannerControl::V) && !v->Idle()) co_await engine::NextFrame{};
        if (!v) co_return;
        v->m_termsig = false;
    }
    m_busy = true;
    v->m_reqShow = true;
    v->m_bShowUp = up_low;
    v->m_reqcb = [] { m_busy = false; };
    m_cur = {};
}

engine::Routine AdBannerUtil::HideRoutine() {
    AdmobBannerControl* v = AdmobBannerControl::V;
    if (!v) co_return;
    if (m_busy) {
        // An unanswered request is ended through the signal, and no hide request is filed.
        v->m_termsig = true;
        m_busy = false;
        co_return;
    }
    m_busy = true;
    v->m_reqShow = false;
    v->m_reqcb = [] { m_busy = false; };
    m_cur = {};
}

engine::Routine AdBannerUtil::Watchdog() {
    for (;;) {
        co_await engine::WaitSeconds{kWatchdogSeconds};
        if (!m_bBannerIdealOnOff) HideBanner_wo_flg();
    }
}

// With the watchdog's handle emptied, the next HideBanner starts a new one; with the deadline at
// 0, the next StopIf past time 0 hides again.
void AdBannerUtil::ResetStatics() {
    m_bBannerIdealOnOff = false;
    m_busy = false;
    m_cur = {};
    m_adbanner_timeoff = 0.0;
    m_stopIfIdealOff_task_co = {};
    m_position = 0;
    m_hide_requests = 0;
    m_show_requests = 0;
}

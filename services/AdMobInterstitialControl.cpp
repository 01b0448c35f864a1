/*
 * Runs one interstitial request at a time as a chain of states, advanced by Update once per frame.
 * m_req and m_reqcb carry the request in, and Answer clears both and calls back. m_loadreq
 * remembers a load that a load request started, so that a later play can pick it up instead of
 * loading again. The flags of AdMobInterstitial2023 tell the states when a load or a show has
 * ended, and real-time deadlines bound the waits for start-up, for a play's own load and for the
 * show.
 */
#include "services/AdMobInterstitialControl.h"

#include "engine/Engine.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitial2023.h"
#include "services/FirebaseAnalytics.h"

using Ad = AdMobInterstitial2023;

AdMobInterstitialControl::~AdMobInterstitialControl() {
    if (V == this) V = nullptr;
}

void AdMobInterstitialControl::Start() { m_nextfunc = ST(S_START); }

void AdMobInterstitialControl::Update() { Step(); }

double AdMobInterstitialControl::RealTime() { return engine::Engine::Current().realtimeSinceStartup(); }

void AdMobInterstitialControl::load_start() {
    Ad::m_flags.Clear(AdFlagCells::loaded | AdFlagCells::failedToLoad);
    Ad::LoadLoadInterstitialAd();
}

// A delivered advertisement counts once it has reached the main thread.
bool AdMobInterstitialControl::load_done() {
    return Ad::m_onAdFailedToLoad() || (Ad::m_onAdLoaded() && Ad::HasArrived());
}

bool AdMobInterstitialControl::isLoaded() { return Ad::IsLoaded(); }

void AdMobInterstitialControl::show_start() {
    // BeginLoad keeps these flags, so a closed left from the previous show would end this one at
    // once. They go before the show starts; clearing afterwards could erase an event of the new
    // show.
    Ad::m_flags.Clear(AdFlagCells::opened | AdFlagCells::closed | AdFlagCells::impression);
    Ad::ShowInterstitialAd();
}

bool AdMobInterstitialControl::show_done() { return Ad::m_onAdClosed(); }

void AdMobInterstitialControl::Indicator(bool on) {
    m_indicator = on;
    UIUtil::ShowLoading(on);
}

void AdMobInterstitialControl::Answer() {
    // The request is emptied before the call, so the callback may write the next one without
    // having it wiped here.
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    m_req = REQ::none;
    if (cb) cb();
}

void AdMobInterstitialControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

void AdMobInterstitialControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_WAIT_INITIALIZE));
}

void AdMobInterstitialControl::S_WAIT_INITIALIZE(bool) {
    if (AdMobInitializer::V.load()) {
        m_startupDeadline.reset();
        return GoNextFrame(ST(S_INIT_REQ));
    }
    if (!m_reqcb || m_req == REQ::none) return;  // nothing to do yet
    // The Part would keep the caller waiting, with the sound muted, for as long as the service
    // does not start: after a while the request is answered as a failure.
    if (!m_startupDeadline) m_startupDeadline = RealTime() + kStartupWaitSeconds;
    if (RealTime() < *m_startupDeadline) return;
    m_startupDeadline.reset();
    Answer();
}

void AdMobInterstitialControl::S_INIT_REQ(bool) {
    // A request written while the service was starting is kept, so that it is answered after the
    // start-up; only a callback without a request kind goes.
    if (m_req == REQ::none) m_reqcb = nullptr;
    m_loadreq = false;
    GoNextFrame(ST(S_WAIT_REQ));
}

void AdMobInterstitialControl::S_WAIT_REQ(bool) {
    // The callback is the trigger, which is why callers write m_req first; a kind without a
    // callback just waits.
    if (!m_reqcb) return;  // nothing to do yet
    if (m_req == REQ::play) return GoNextFrame(ST(S_LOADINGBG));
    if (m_req == REQ::load) return GoNextFrame(ST(S_ASSET_LOADREQ));
}

void AdMobInterstitialControl::S_LOADINGBG(bool) {
    ++m_play_count;
    m_volumes.push_back(SoundManager::GetMasterVolume());
    Indicator(true);
    GoNextFrame(ST(S_CHECK_LOAD_REQ));
}

void AdMobInterstitialControl::S_CHECK_LOAD_REQ(bool) { GoNextFrame(m_loadreq ? ST(S_WAIT_LOADREQ) : ST(S_DESTROY1)); }

void AdMobInterstitialControl::S_WAIT_LOADREQ(bool) {
    if (!load_done()) return;  // no time limit: the load request's own load
    m_loadreq = false;
    GoNextFrame(ST(S_CHECK_LOAD_DONE));
}

// The load may have failed, or its advertisement may no longer be showable; either way the play
// falls back to a fresh load with its own deadline.
void AdMobInterstitialControl::S_CHECK_LOAD_DONE(bool) { GoNextFrame(isLoaded() ? ST(S_SHOW) : ST(S_DESTROY1)); }

void AdMobInterstitialControl::S_DESTROY1(bool) { GoNextFrame(ST(S_LOAD_START1)); }

void AdMobInterstitialControl::S_LOAD_START1(bool bFirst) {
    if (bFirst) {
        load_start();
        m_loadreq = true;
        m_toS_LOAD_START1 = RealTime() + kLoadSeconds;
    }
    const bool done = load_done();
    // Started at 100.0, the wait still holds at exactly 110.0 and gives up on the first frame
    // after it.
    if (!done && RealTime() <= m_toS_LOAD_START1) return;
    m_loadreq = false;
    // An answer of either kind counts as done, so a failed load goes on to S_SHOW too; only
    // silence leads to the error state here.
    GoNow(done ? ST(S_SHOW) : ST(S_ERRMSG_MSGBOX));
}

void AdMobInterstitialControl::S_SHOW(bool bFirst) {
    if (bFirst) {
        show_start();
        m_toS_SHOW = RealTime() + kShowSeconds;
    }
    const bool late = RealTime() > m_toS_SHOW;
    if (!show_done() && !late) return;
    const bool seen = Ad::m_onAdOpened() || Ad::m_onAdClosed();
    // An advertisement that opened but has not closed by the deadline is no error: opened at 201
    // in a show begun at 200, it goes to S_DESTROY on the first frame after 215. show_done() is
    // read again because the closed flag may be set from another thread since the lines above.
    GoNextFrame(!show_done() && !seen ? ST(S_ERRMSG_MSGBOX) : ST(S_DESTROY));
}

void AdMobInterstitialControl::S_ERRMSG_MSGBOX(bool) {
    FirebaseAnalytics::AdError_Interstatial();
    GoNextFrame(ST(S_SHOW_ERR_MSG1));
}

void AdMobInterstitialControl::S_SHOW_ERR_MSG1(bool) {
    m_loadreq = false;
    GoNextFrame(ST(S_DESTROY));
}

// The advertisement stays until the next load destroys it.
void AdMobInterstitialControl::S_DESTROY(bool) { GoNextFrame(ST(S_LOADINGBG_OFF)); }

// Both the normal and the error path of a play pass through here, so the indicator goes off before
// the pause and the callback.
void AdMobInterstitialControl::S_LOADINGBG_OFF(bool) {
    Indicator(false);
    GoNextFrame(ST(S_WT));
}

void AdMobInterstitialControl::S_WT(bool bFirst) {
    if (bFirst) m_S_WT = TimeUtil::WaitTime(kPauseSeconds);
    if (!m_S_WT.IsDone()) return;
    GoNextFrame(ST(S_REQCB));
}

void AdMobInterstitialControl::S_REQCB(bool) {
    Answer();
    GoNextFrame(ST(S_WAIT_REQ));
}

// While an earlier requested load has not been taken by a play, another load request is simply
// answered and starts nothing.
void AdMobInterstitialControl::S_ASSET_LOADREQ(bool) { GoNextFrame(m_loadreq ? ST(S_REQCB) : ST(S_LOAD_START)); }

void AdMobInterstitialControl::S_LOAD_START(bool) {
    load_start();
    // Stays set after the callback, and sends the next play to S_WAIT_LOADREQ instead of a new
    // load.
    m_loadreq = true;
    GoNow(ST(S_REQCB));
}

void AdMobInterstitialControl::S_END(bool) {}

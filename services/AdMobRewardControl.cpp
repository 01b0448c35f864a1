/*
 * Runs rewarded-advertisement requests as a state machine, stepped from Update: a state either
 * returns and is called again on the next step, or names its successor with GoNextFrame. Callers
 * write m_req and read the outcome from REWARDED, m_err and STATUS. m_req keeps its value while
 * the work goes on, so REQ_EXIST doubles as the busy test. The states learn what the advertisement
 * does by polling the flags of AdMobReward2023, not through callbacks of their own.
 */
#include "services/AdMobRewardControl.h"

#include "engine/Engine.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobReward2023.h"
#include "services/FirebaseAnalytics.h"
#include "util/EnumUtil.h"

using Ad = AdMobReward2023;

AdMobRewardControl::~AdMobRewardControl() {
    // Only the registered instance clears V, so destroying an older one leaves a newer
    // registration in place.
    if (V == this) V = nullptr;
}

std::string AdMobRewardControl::REQ_GET() const { return EnumUtil::ToString(m_req); }

bool AdMobRewardControl::isLoaded() { return Ad::IsLoaded(); }

double AdMobRewardControl::FrameTime() { return engine::Engine::Current().time(); }

double AdMobRewardControl::RealTime() { return engine::Engine::Current().realtimeSinceStartup(); }

void AdMobRewardControl::SetError(const char* text) {
    STATUS = text;
    m_err = text;
}

void AdMobRewardControl::Trace(const char* what) {
    if (!TRACE.empty()) TRACE += ' ';
    TRACE += what;
}

void AdMobRewardControl::S_START(bool) { GoNextFrame(ST(S_START1)); }

void AdMobRewardControl::S_START1(bool) {
    V = this;
    GoNextFrame(ST(S_WAIT_INITIALIZE));
}

void AdMobRewardControl::S_WAIT_INITIALIZE(bool) {
    if (AdMobInitializer::V.load()) {
        // Each branch that stops waiting for a play drops the deadline, so the next play gets its
        // full time.
        m_startupDeadline.reset();
        return GoNextFrame(ST(S_ON_EVENT_SETTING));
    }
    if (m_req != REQ::PLAY) {
        m_startupDeadline.reset();
        return;  // a preload keeps waiting for the service
    }
    // A play would keep its caller waiting, with the screen covered and the sound off, for as
    // long as the service does not start: after a while it ends as having no advertisement.
    if (!m_startupDeadline) m_startupDeadline = RealTime() + kStartupPlaySeconds;
    // A play first seen here at real time 100 has its deadline at 130 and gives up on the first
    // step at or after that.
    if (RealTime() < *m_startupDeadline) return;
    m_startupDeadline.reset();
    SetError(PLAT_FAILD_NO_DATA);
    // The machine stays in this state and does not pass S_INIT_REQ, so the request has to be
    // emptied here; a new one can then be written and waits in its turn.
    m_req = REQ::none;
}

void AdMobRewardControl::S_ON_EVENT_SETTING(bool) {
    m_keepRequest = true;
    GoNextFrame(ST(S_INIT_REQ));
}

void AdMobRewardControl::S_INIT_REQ(bool) {
    // The start-up's preload is written while the service starts: it is kept, not dropped.
    if (!m_keepRequest) m_req = REQ::none;
    // The exemption holds for one visit. Later visits come after a finished request and clear it,
    // which is what makes REQ_EXIST false again.
    m_keepRequest = false;
    GoNextFrame(ST(S_WAIT_REQ));
}

void AdMobRewardControl::S_WAIT_REQ(bool) {
    if (m_req == REQ::none) return;  // nothing to do yet
    // PRELOAD_SMP takes the same path as PRELOAD; what remains is a play.
    const bool preload = m_req == REQ::PRELOAD || m_req == REQ::PRELOAD_SMP;
    GoNextFrame(preload ? ST(S_CLR_VERS) : ST(S_CLR_VERS1));
}

// ---- preload ----

void AdMobRewardControl::S_CLR_VERS(bool) {
    REWARDED = false;
    m_err.reset();
    GoNextFrame(ST(S_CHECK_LOAD_DONE));
}

// An advertisement that can still be shown ends the preload at once, since LoadRewardedAd would
// destroy it.
void AdMobRewardControl::S_CHECK_LOAD_DONE(bool) { GoNextFrame(isLoaded() ? ST(S_PRELOAD_OK) : ST(S_START_LOAD)); }

void AdMobRewardControl::S_START_LOAD(bool bFirst) {
    if (bFirst) {
        TRACE.clear();
        // The flags are polled further down in this same call, so the failure of an earlier
        // attempt must be gone before that.
        Ad::ClearLoadFlags();
        Ad::LoadRewardedAd();
        m_limit = FrameTime() + kPreloadLimitSeconds;
    }
    const bool failed = Ad::m_preload_err();
    const bool loaded = Ad::m_preload_ok();
    // The limit is tested before the answers: an attempt begun at frame time 50 ends as a timeout
    // on the first step after 1850, even if an advertisement has arrived by then.
    if (FrameTime() > m_limit) return GoNextFrame(ST(S_SET_ERROR1));
    if (failed) {
        Trace("load failed");
        return GoNextFrame(ST(S_SET_ERROR2));
    }
    if (loaded) {
        Trace("loaded");
        return GoNextFrame(ST(S_PRELOAD_OK));
    }
}

void AdMobRewardControl::S_SET_ERROR1(bool) {
    SetError(PRELOAD_TIMEOUT);
    GoNextFrame(ST(S_SET_ERROR));
}

void AdMobRewardControl::S_SET_ERROR2(bool) {
    SetError(FAILD_TO_PRELOAD);
    GoNextFrame(ST(S_SET_ERROR));
}

// LOOPFLG is constantly true, so a failure leads to the pause and another load. m_req stays set
// throughout, and the machine takes up no other request until an advertisement is there.
void AdMobRewardControl::S_SET_ERROR(bool) { GoNextFrame(LOOPFLG ? ST(S_ONE_MIN_WAIT) : ST(S_BACKTO_INIT_REQ)); }

void AdMobRewardControl::S_ONE_MIN_WAIT(bool bFirst) {
    if (bFirst) m_S_ONE_MIN_WAIT = FrameTime() + kRetrySeconds;
    if (FrameTime() < m_S_ONE_MIN_WAIT) return;
    GoNextFrame(ST(S_START_LOAD));
}

void AdMobRewardControl::S_PRELOAD_OK(bool) {
    m_err.reset();
    STATUS = PRELOAD_OK;
    GoNextFrame(ST(S_BACKTO_INIT_REQ));
}

// ---- play ----

void AdMobRewardControl::S_CLR_VERS1(bool) {
    REWARDED = false;
    GoNextFrame(ST(S_CHECK_LOAD_DONE1));
}

void AdMobRewardControl::S_CHECK_LOAD_DONE1(bool) {
    GoNextFrame(isLoaded() ? ST(S_START_PLAY) : ST(S_FAILD_PLAY_NODATA));
}

void AdMobRewardControl::S_FAILD_PLAY_NODATA(bool) {
    SetError(PLAT_FAILD_NO_DATA);
    GoNextFrame(ST(S_BACKTO_INIT_REQ));
}

void AdMobRewardControl::S_START_PLAY(bool) {
    TRACE.clear();
    // The flags of the previous play must go before Show, or S_CHECK_OPENED would take them for
    // signs of this one. Show does nothing when the advertisement can no longer be shown; the
    // opening deadline then ends the play.
    Ad::ClearPlayFlags();
    m_start_time = RealTime();
    Ad::Show();
    GoNextFrame(ST(S_CHECK_OPENED));
}

void AdMobRewardControl::S_CHECK_OPENED(bool bFirst) {
    if (bFirst) m_S_CHECK_OPENED = RealTime() + kOpenSeconds;
    // A close counts as a start too, because an open and a close can both fall between two steps.
    if (Ad::m_play_opened() || Ad::m_play_closed()) {
        Trace(Ad::m_play_opened() ? "opened" : "closed");
        return GoNextFrame(ST(S_WAIT_CLOSED));
    }
    if (Ad::m_play_rewarded()) {
        Trace("rewarded");
        return GoNextFrame(ST(S_WAIT_CLOSED));
    }
    // Without any sign of a play there is no close to wait for. With the show call at 100 and the
    // deadline near 110, S_TIMECHECK sees about 10 s, which is under 20, and gives no reward.
    if (RealTime() > m_S_CHECK_OPENED) return GoNextFrame(ST(S_TIMECHECK));
}

void AdMobRewardControl::S_WAIT_CLOSED(bool) {
    // A close that never comes is judged at the limit as if it came then.
    const bool late = RealTime() - m_start_time >= kCloseLimitSeconds;
    if (!Ad::m_play_closed() && !late) return;
    Trace(late && !Ad::m_play_closed() ? "close limit" : "closed");
    GoNextFrame(ST(S_CHECK_REWARDED));
}

void AdMobRewardControl::S_CHECK_REWARDED(bool) {
    GoNextFrame(Ad::m_play_rewarded() ? ST(S_SET_REWARDED) : ST(S_TIMECHECK));
}

void AdMobRewardControl::S_TIMECHECK(bool) {
    GoNextFrame(RealTime() - m_start_time >= kWatchedSeconds ? ST(S_SET_REWARDED) : ST(S_NO_REWARDED));
}

void AdMobRewardControl::S_SET_REWARDED(bool) {
    REWARDED = true;
    GoNextFrame(ST(S_BACKTO_INIT_REQ));
}

void AdMobRewardControl::S_NO_REWARDED(bool) {
    SetError(NOT_REWARDED);
    // An advertisement that opened but was left too early keeps NOT_REWARDED. One that was never
    // seen to open goes on to S_NOT_PLAYED, which overwrites that text and reports the error.
    GoNextFrame(Ad::m_play_opened() ? ST(S_BACKTO_INIT_REQ) : ST(S_NOT_PLAYED));
}

void AdMobRewardControl::S_NOT_PLAYED(bool) {
    SetError(NOT_PLAYED);
    FirebaseAnalytics::AdError_Reward();
    GoNextFrame(ST(S_BACKTO_INIT_REQ));
}

void AdMobRewardControl::S_BACKTO_INIT_REQ(bool) { GoNextFrame(ST(S_INIT_REQ)); }

void AdMobRewardControl::S_END(bool) {}

/*
 * Handles banner requests one at a time, as a state machine that works on the banner view held by
 * AdMobInitializer. The callback is what wakes S_WAIT_REQ, so a caller has to set m_reqShow and
 * m_bShowUp before m_reqcb. Depending on whether a view exists, the request shows or hides it,
 * asks for a new one, or has nothing to do. The paths meet in S_CALLBACK, which empties the
 * request and the termination signal before the machine idles again.
 */
#include "services/AdmobBannerControl.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "services/AdMobInitializer.h"
#include "services/FirebaseAnalytics.h"

namespace {
using engine::ads::AdPosition;
}  // namespace

AdmobBannerControl::~AdmobBannerControl() {
    // A newer instance may have taken V over in S_INIT; its registration must survive this one.
    if (V == this) V = nullptr;
}

void AdmobBannerControl::Start() { m_nextfunc = ST(S_START); }

void AdmobBannerControl::Update() { Step(); }

AdMobInitializer* AdmobBannerControl::m_adman() {
    // The lookup is repeated as long as it finds nothing, so the result can be null and the states
    // test it.
    if (!_man) _man = engine::Ref<AdMobInitializer>(node()->GetComponent<AdMobInitializer>());
    return _man.get();
}

void AdmobBannerControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void AdmobBannerControl::S_INIT(bool bFirst) {
    if (bFirst) {
        V = this;
        m_reqcb = nullptr;
        m_reqShow = false;
        m_termsig = false;
    }
    GoNextFrame(ST(S_WAIT_REQ));
}

void AdmobBannerControl::S_WAIT_REQ(bool) {
    // The signal outranks a waiting request: with both set, S_FAILD_TO_LOAD drops the request and
    // its callback does not run.
    if (m_termsig) return GoNextFrame(ST(S_FAILD_TO_LOAD));
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_UP_TRICK));
}

void AdmobBannerControl::S_UP_TRICK(bool) {
    // The side is taken over for this request and the input reset, so the next banner goes to the
    // bottom unless its caller asks for the top again.
    __bShowUp = m_bShowUp;
    m_bShowUp = false;
    GoNextFrame(ST(S_CHECK_EXIST_INSTANCE));
}

void AdmobBannerControl::S_CHECK_EXIST_INSTANCE(bool) {
    AdMobInitializer* man = m_adman();
    GoNextFrame(man && man->m_bannerView() != 0 ? ST(S_SHOW_OR_HIDE) : ST(S_CHECK_HIDE));
}

void AdmobBannerControl::S_SHOW_OR_HIDE(bool) { GoNextFrame(m_reqShow ? ST(S_SHOW) : ST(S_HIDE)); }

void AdmobBannerControl::S_SHOW(bool) {
    if (AdMobInitializer* man = m_adman(); man && man->m_bannerView() != 0) {
        auto& ads = engine::Engine::Current().ads();
        ads.SetBannerPosition(man->m_bannerView(), __bShowUp ? AdPosition::top : AdPosition::bottom);
        ads.ShowBannerView(man->m_bannerView());
    }
    GoNextFrame(ST(S_CALLBACK));
}

void AdmobBannerControl::S_HIDE(bool) {
    if (AdMobInitializer* man = m_adman(); man && man->m_bannerView() != 0)
        engine::Engine::Current().ads().HideBannerView(man->m_bannerView());
    GoNextFrame(ST(S_CALLBACK));
}

// With no view there is nothing to hide, so a hide request counts as done and goes straight to its
// callback.
void AdmobBannerControl::S_CHECK_HIDE(bool) { GoNextFrame(m_reqShow ? ST(S_LOOP_INIT) : ST(S_CALLBACK)); }

void AdmobBannerControl::S_LOOP_INIT(bool) {
    m_loop = 0;
    GoNextFrame(ST(S_CALL_REQUEST_BANNER));
}

void AdmobBannerControl::S_CALL_REQUEST_BANNER(bool bFirst) {
    AdMobInitializer* man = m_adman();
    if (bFirst && man) {
        // The event is cleared before the request, so that the answer to an earlier load is not
        // taken for this one. A retry from S_LOOP_CHECK enters the state anew and runs this block
        // again.
        man->m_adBannerEvent = AdBannerEvent::none;
        man->RequestBanner(__bShowUp);
    }
    if (m_termsig) return GoNow(ST(S_FAILD_TO_LOAD));
    if (!man) return;
    if (man->m_adBannerEvent == AdBannerEvent::OnAdLoaded) return GoNextFrame(ST(S_CHECK_FORCECLOSE));
    if (man->m_adBannerEvent == AdBannerEvent::OnAdFailedToLoad) return GoNextFrame(ST(S_LOOP_CHECK));
}

// A signal may arrive in the step between the loaded event and this state; the fresh banner is
// then hidden instead of staying on the screen.
void AdmobBannerControl::S_CHECK_FORCECLOSE(bool) { GoNow(m_termsig ? ST(S_HIDE1) : ST(S_CALLBACK)); }

void AdmobBannerControl::S_HIDE1(bool) {
    if (AdMobInitializer* man = m_adman(); man && man->m_bannerView() != 0)
        engine::Engine::Current().ads().HideBannerView(man->m_bannerView());
    GoNow(ST(S_CALLBACK));
}

void AdmobBannerControl::S_LOOP_CHECK(bool) {
    FirebaseAnalytics::AdError_Banner();
    ++m_loop;
    // The failure is counted before the test: after the first three the banner is requested again,
    // and the fourth gives up.
    GoNextFrame(m_loop < kMaxLoads ? ST(S_CALL_REQUEST_BANNER) : ST(S_FAILD_TO_LOAD));
}

void AdmobBannerControl::S_FAILD_TO_LOAD(bool) {
    // S_CALLBACK is the shared exit, so the callback is dropped here to keep it from running after
    // a failure or a termination.
    m_reqcb = nullptr;
    if (AdMobInitializer* man = m_adman()) man->DestroyBanner();
    GoNextFrame(ST(S_CALLBACK));
}

void AdmobBannerControl::S_CALLBACK(bool) {
    // The callback is moved out and m_reqcb emptied before the call, so a callback that writes a
    // new request does not have it wiped; S_WAIT_REQ picks it up.
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
    m_termsig = false;
    GoNextFrame(ST(S_BACKTO_WAITREQ));
}

void AdmobBannerControl::S_BACKTO_WAITREQ(bool) { GoNextFrame(ST(S_WAIT_REQ)); }

void AdmobBannerControl::S_END(bool) {}

#pragma once
// The banner request machine, on the node "AdMobInitializer" beside the start-up component, whose
// banner view it creates, shows, hides and destroys. A request is m_reqShow and m_bShowUp, then
// m_reqcb; m_termsig ends the request being handled (the idle machine then destroys the view and
// ends without a callback). The view's load events are not connected, so a show waits in
// S_CALL_REQUEST_BANNER until the next termination signal.
//
//   idle:  S_START > S_INIT > S_WAIT_REQ
//   show:  S_WAIT_REQ > S_UP_TRICK > S_CHECK_EXIST_INSTANCE > S_CHECK_HIDE > S_LOOP_INIT >
//          S_CALL_REQUEST_BANNER (waits) > S_FAILD_TO_LOAD (on m_termsig) > S_CALLBACK >
//          S_BACKTO_WAITREQ > S_WAIT_REQ
//   with a view: S_CHECK_EXIST_INSTANCE > S_SHOW_OR_HIDE > S_SHOW | S_HIDE > S_CALLBACK
//   loaded (prepared): S_CALL_REQUEST_BANNER > S_CHECK_FORCECLOSE > S_HIDE1 | S_CALLBACK;
//   failed (prepared): S_CALL_REQUEST_BANNER > S_LOOP_CHECK > S_CALL_REQUEST_BANNER | S_FAILD_TO_LOAD
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/StateStepper.h"

class AdMobInitializer;

class AdmobBannerControl : public engine::Component, public StateStepper<AdmobBannerControl> {
public:
    using StateOwner = AdmobBannerControl;
    using State = StateStepper<AdmobBannerControl>::State;

    static inline AdmobBannerControl* V = nullptr;

    bool m_bShowUp = false;
    bool __bShowUp = false;
    bool m_reqShow = false;
    std::function<void()> m_reqcb;
    bool m_termsig = false;
    int m_loop = 0;

    ~AdmobBannerControl() override;
    void Start() override;
    void Update() override;

    // The start-up component on the same node, looked up once.
    AdMobInitializer* m_adman();
    bool InState(void (AdmobBannerControl::*fn)(bool)) const { return m_curfunc.owner == this && m_curfunc.fn == fn; }
    // Waiting in S_WAIT_REQ with no next state chosen: a termination signal it has taken is done.
    bool Idle() const { return InState(&AdmobBannerControl::S_WAIT_REQ) && !m_nextfunc; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_UP_TRICK(bool bFirst);
    void S_CHECK_EXIST_INSTANCE(bool bFirst);
    void S_SHOW_OR_HIDE(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_HIDE(bool bFirst);
    void S_CHECK_HIDE(bool bFirst);
    void S_LOOP_INIT(bool bFirst);
    void S_CALL_REQUEST_BANNER(bool bFirst);
    void S_CHECK_FORCECLOSE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_LOOP_CHECK(bool bFirst);
    void S_FAILD_TO_LOAD(bool bFirst);
    void S_CALLBACK(bool bFirst);
    void S_BACKTO_WAITREQ(bool bFirst);
    void S_END(bool bFirst);

private:
    // Loads of one show before it gives up, when the load events are connected.
    static constexpr int kMaxLoads = 4;
    engine::Ref<AdMobInitializer> _man;
};

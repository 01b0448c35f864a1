#pragma once
// The interstitial request machine, on the persistent root. A caller writes m_req (play, or load)
// and then m_reqcb; a play shows the loading indicator, loads a fresh advertisement (or waits for
// one that a load request started), shows it, waits for it to close or for the deadline, hides
// the indicator, pauses 1 s and calls back. A load request starts a load and calls back at once.
// Deadlines are on the real-time clock (10 s for the load, 15 s for the show), the pause on the
// frame clock. Requests wait for the service's start-up (AdMobInitializer::V); one that has waited
// 30 real seconds is answered at once, without the indicator, and the next waits again.
//
//   start: S_START > S_INSTANCE > S_WAIT_INITIALIZE > S_INIT_REQ > S_WAIT_REQ
//   play:  S_WAIT_REQ > S_LOADINGBG > S_CHECK_LOAD_REQ > S_DESTROY1 > S_LOAD_START1 > S_SHOW >
//          S_DESTROY > S_LOADINGBG_OFF > S_WT > S_REQCB > S_WAIT_REQ
//          (a pending load: S_CHECK_LOAD_REQ > S_WAIT_LOADREQ > S_CHECK_LOAD_DONE > S_SHOW | S_DESTROY1;
//          no answer in 10 s, or no open nor close in 15 s: > S_ERRMSG_MSGBOX > S_SHOW_ERR_MSG1 > S_DESTROY)
//   load:  S_WAIT_REQ > S_ASSET_LOADREQ > S_LOAD_START > S_REQCB | S_ASSET_LOADREQ > S_REQCB
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"
#include "util/TimeUtil.h"

#define ADMOBINTERSTITIALCONTROL_REQ_VALUES(X) X(none, 0) X(load, 1) X(play, 2)

class AdMobInterstitialControl : public engine::Component, public StateStepper<AdMobInterstitialControl> {
public:
    using StateOwner = AdMobInterstitialControl;
    using State = StateStepper<AdMobInterstitialControl>::State;
    ENUM_CLASS(REQ, ADMOBINTERSTITIALCONTROL_REQ_VALUES);

    static constexpr double kLoadSeconds = 10.0;
    static constexpr double kShowSeconds = 15.0;
    static constexpr double kPauseSeconds = 1.0;
    static constexpr double kStartupWaitSeconds = 30.0;

    static inline AdMobInterstitialControl* V = nullptr;

    REQ m_req = REQ::none;
    std::function<void()> m_reqcb;
    bool m_loadreq = false;
    double m_toS_LOAD_START1 = 0.0;
    double m_toS_SHOW = 0.0;
    TimeUtil::WaitSet m_S_WT;
    // Plays taken, and the master volume each found when it began.
    int m_play_count = 0;
    std::vector<float> m_volumes;

    ~AdMobInterstitialControl() override;
    void Start() override;
    void Update() override;

    // A play is under way: the loading indicator is on.
    bool Showing() const { return m_indicator; }
    bool InState(void (AdMobInterstitialControl::*fn)(bool)) const {
        return m_curfunc.owner == this && m_curfunc.fn == fn;
    }

    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_WAIT_INITIALIZE(bool bFirst);
    void S_INIT_REQ(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_LOADINGBG(bool bFirst);
    void S_CHECK_LOAD_REQ(bool bFirst);
    void S_WAIT_LOADREQ(bool bFirst);
    void S_CHECK_LOAD_DONE(bool bFirst);
    void S_DESTROY1(bool bFirst);
    void S_LOAD_START1(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_ERRMSG_MSGBOX(bool bFirst);
    void S_SHOW_ERR_MSG1(bool bFirst);
    void S_DESTROY(bool bFirst);
    void S_LOADINGBG_OFF(bool bFirst);
    void S_WT(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_ASSET_LOADREQ(bool bFirst);
    void S_LOAD_START(bool bFirst);
    void S_END(bool bFirst);

private:
    static void load_start();
    static bool load_done();
    static bool isLoaded();
    static void show_start();
    static bool show_done();
    static double RealTime();
    void Indicator(bool on);
    void Answer();

    bool m_indicator = false;
    // When the request waiting for the start-up gives up.
    std::optional<double> m_startupDeadline;
};

ENUM_INFO(AdMobInterstitialControl::REQ, ADMOBINTERSTITIALCONTROL_REQ_VALUES)

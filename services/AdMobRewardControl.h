#pragma once
// The rewarded-advertisement request machine, on the persistent root. One request at a time in
// m_req: a preload makes sure an advertisement is ready (it loads one when none is, and retries a
// minute after every failed or unanswered attempt until one comes); a play shows the ready
// advertisement and judges whether it counts as watched (REWARDED): the reward was granted, a
// payment of positive value came, or 20 real seconds passed from the show call to the judgement.
// Requests wait for the service's start-up (AdMobInitializer::V).
//
//   start:   S_START > S_START1 > S_WAIT_INITIALIZE > S_ON_EVENT_SETTING > S_INIT_REQ > S_WAIT_REQ
//   preload: S_WAIT_REQ > S_CLR_VERS > S_CHECK_LOAD_DONE > S_PRELOAD_OK | S_START_LOAD >
//            S_PRELOAD_OK | (S_SET_ERROR1 | S_SET_ERROR2) > S_SET_ERROR > S_ONE_MIN_WAIT > S_START_LOAD
//   play:    S_WAIT_REQ > S_CLR_VERS1 > S_CHECK_LOAD_DONE1 > S_FAILD_PLAY_NODATA | S_START_PLAY >
//            S_CHECK_OPENED > (S_WAIT_CLOSED > S_CHECK_REWARDED) | S_TIMECHECK >
//            S_SET_REWARDED | S_NO_REWARDED [> S_NOT_PLAYED]
//   end:     S_PRELOAD_OK | S_FAILD_PLAY_NODATA | S_SET_REWARDED | S_NO_REWARDED | S_NOT_PLAYED >
//            S_BACKTO_INIT_REQ > S_INIT_REQ
//
// The preload's deadline and pause are on the frame clock; the play's opening deadline, its
// 20 s rule and the 300 s limit of an advertisement whose close never comes are on the engine's
// monotonic real-time clock, which the player cannot move.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define ADMOBREWARDCONTROL_REQ_VALUES(X) X(none, 0) X(PRELOAD, 1) X(PRELOAD_SMP, 2) X(PLAY, 3)

class AdMobRewardControl : public engine::Component, public StateStepper<AdMobRewardControl> {
public:
    using StateOwner = AdMobRewardControl;
    using State = StateStepper<AdMobRewardControl>::State;
    ENUM_CLASS(REQ, ADMOBREWARDCONTROL_REQ_VALUES);

    static constexpr double kPreloadLimitSeconds = 1800.0;
    static constexpr double kRetrySeconds = 60.0;
    static constexpr double kOpenSeconds = 10.0;
    static constexpr double kWatchedSeconds = 20.0;
    static constexpr double kCloseLimitSeconds = 300.0;
    static constexpr double kStartupPlaySeconds = 30.0;

    static constexpr const char* PRELOAD_TIMEOUT = "PRELOAD TIMEOUT. ";
    static constexpr const char* FAILD_TO_PRELOAD = "FAILD TO PRELOAD. ";
    static constexpr const char* PLAT_FAILD_NO_DATA = "PLAT FAILD NO DATA";
    static constexpr const char* NOT_REWARDED = "NOT REWARDED";
    static constexpr const char* NOT_PLAYED = "NOT PLAYED";
    static constexpr const char* PRELOAD_OK = "PRELOAD OK!";

    static inline AdMobRewardControl* V = nullptr;

    REQ m_req = REQ::none;
    bool REWARDED = false;
    std::optional<std::string> m_err;
    std::string STATUS;
    std::string TRACE;
    const bool LOOPFLG = true;
    double m_limit = 0.0;
    double m_S_ONE_MIN_WAIT = 0.0;
    // Real-time seconds of the current play's show call, and its opening deadline.
    double m_start_time = 0.0;
    double m_S_CHECK_OPENED = 0.0;

    // Callers first make sure that no request is pending.
    void REQ_PRELOAD() { m_req = REQ::PRELOAD; }
    bool REQ_EXIST() const { return m_req != REQ::none; }
    bool REQ_EXIST_PRELOAD() const { return m_req == REQ::PRELOAD; }
    std::string REQ_GET() const;
    static bool isLoaded();

    void Awake() override { V = this; }
    void Start() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }
    ~AdMobRewardControl() override;

    bool InState(void (AdMobRewardControl::*fn)(bool)) const {
        return m_curfunc.owner == this && m_curfunc.fn == fn;
    }

    void S_START(bool bFirst);
    void S_START1(bool bFirst);
    void S_WAIT_INITIALIZE(bool bFirst);
    void S_ON_EVENT_SETTING(bool bFirst);
    void S_INIT_REQ(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CLR_VERS(bool bFirst);
    void S_CHECK_LOAD_DONE(bool bFirst);
    void S_START_LOAD(bool bFirst);
    void S_SET_ERROR1(bool bFirst);
    void S_SET_ERROR2(bool bFirst);
    void S_SET_ERROR(bool bFirst);
    void S_ONE_MIN_WAIT(bool bFirst);
    void S_PRELOAD_OK(bool bFirst);
    void S_CLR_VERS1(bool bFirst);
    void S_CHECK_LOAD_DONE1(bool bFirst);
    void S_FAILD_PLAY_NODATA(bool bFirst);
    void S_START_PLAY(bool bFirst);
    void S_CHECK_OPENED(bool bFirst);
    void S_WAIT_CLOSED(bool bFirst);
    void S_CHECK_REWARDED(bool bFirst);
    void S_TIMECHECK(bool bFirst);
    void S_SET_REWARDED(bool bFirst);
    void S_NO_REWARDED(bool bFirst);
    void S_NOT_PLAYED(bool bFirst);
    void S_BACKTO_INIT_REQ(bool bFirst);
    void S_END(bool bFirst);

private:
    static double FrameTime();
    static double RealTime();
    // The text goes to both STATUS and m_err.
    void SetError(const char* text);
    void Trace(const char* what);

    // A request written while the service was starting is kept for the first S_INIT_REQ.
    bool m_keepRequest = false;
    // When a play written before the start-up gives up.
    std::optional<double> m_startupDeadline;
};

ENUM_INFO(AdMobRewardControl::REQ, ADMOBREWARDCONTROL_REQ_VALUES)

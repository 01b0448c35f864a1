#pragma once
// The interstitial advertisement. Stand-in without an advertisement network: a play request
// (m_req = play, then m_reqcb) shows the loading panel, then a full-screen stand-in advertisement
// for the set time ("ads.ini" "interstitial_seconds", default 2, at most 15), hides the loading
// panel, waits 1 s and calls back once; m_req returns to none. A failed load (m_fail_load, a test
// switch) logs FAILED_LOAD and calls back at once. Each play records the master volume it found.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "util/EnumInfo.h"
#include "util/TimeUtil.h"

#define ADMOBINTERSTITIALCONTROL_REQ_VALUES(X) X(none, 0) X(load, 1) X(play, 2)

class AdMobInterstitialControl : public engine::Component {
public:
    ENUM_CLASS(REQ, ADMOBINTERSTITIALCONTROL_REQ_VALUES);

    static constexpr const char* SETTING_FILE = "ads.ini";
    static constexpr const char* FAILED_LOAD = "interstitial: the advertisement failed to load";
    static constexpr const char* NODE_NAME = "StandInInterstitial";
    static constexpr float kDefaultSeconds = 2.0f;
    static constexpr float kMaxSeconds = 15.0f;

    static inline AdMobInterstitialControl* V = nullptr;

    REQ m_req = REQ::none;
    std::function<void()> m_reqcb;
    bool m_fail_load = false;
    // Plays taken, and the master volume while each was on screen.
    int m_play_count = 0;
    std::vector<float> m_volumes;

    // The advertisement's time on screen from the settings, held to 0..kMaxSeconds.
    static float ShowSeconds();
    // The stand-in advertisement is on screen.
    bool Showing() const;

    void Awake() override { V = this; }
    void Update() override;
    ~AdMobInterstitialControl() override;

private:
    enum class Phase { idle, showing, after };
    void Begin();
    void Finish();
    void ShowStandIn(bool b);

    Phase m_phase = Phase::idle;
    TimeUtil::WaitSet m_wait;
};

ENUM_INFO(AdMobInterstitialControl::REQ, ADMOBINTERSTITIALCONTROL_REQ_VALUES)

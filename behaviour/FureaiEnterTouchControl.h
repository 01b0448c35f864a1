#pragma once
// The double tap on the hamster that opens the stroking scene. It watches for two taps on the
// hamster's body within SPAN seconds, raises m_kick_fureai for one second and tells in
// m_is_child whether the second tap hit the child. It calls nobody: the home loop polls the flag.
#include "engine/Component.h"
#include "framework/StateStepper.h"

class FureaiEnterTouchControl : public engine::Component, public StateStepper<FureaiEnterTouchControl> {
public:
    using StateOwner = FureaiEnterTouchControl;

    // The longest gap between two taps of one series, in seconds.
    static constexpr double SPAN = 1.0;
    // Taps that make the double tap.
    static constexpr int SPNUM = 2;
    // How long the recognised double tap stays raised, in seconds.
    static constexpr double HOLD = 1.0;
    // Frame times are sums of float steps: a gap that exceeds SPAN by less than this is SPAN.
    static constexpr double kGapRounding = 0.001;

    static inline FureaiEnterTouchControl* V = nullptr;

    // A double tap was recognised; true for HOLD seconds unless the home loop clears it.
    bool m_kick_fureai = false;
    // The second tap of the recognised double tap hit the child hamster.
    bool m_is_child = false;
    // Taps in the current series.
    int m_count = 0;
    // Engine time of the last tap of the series; -1 before any.
    double m_latest_ts = -1.0;

    void Awake() override;
    void Update() override { Step(); }
    ~FureaiEnterTouchControl() override;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_TOUCH(bool bFirst);
    void S_SLEEP(bool bFirst);
    void S_INC_TOUCH_COUNT(bool bFirst);
    void S_WAIT_A_UPDATE(bool bFirst);
    void S_KICK_FUREAI(bool bFirst);
    void S_KICK_FUREAI1(bool bFirst);
    void S_FUREAI_OFF(bool bFirst);

private:
    // A tap that began in this frame on a hamster's body, and whether it hit the child.
    struct Tap {
        bool child = false;
    };
    // False when this frame holds no such tap.
    static bool TakeTap(Tap& tap);

    bool m_child_hit = false;
    double m_hold_end = 0.0;
};

#pragma once
// The two-finger pinch on the stage: publishes, frame by frame, whether touches 0 and 1 move
// together (true), apart (false) or neither (none). A distance change counts once it passes
// MOVETH pixels from the distance at which the last movement was registered, so slow creeping
// adds up. The result is valid only in the frame in which it is read; the detector is stepped
// before its readers (the home screen, the in-game camera, the album touch control).
//
//   if (PinchInOutControl::V && PinchInOutControl::V->m_bInOrOut) closing = *...->m_bInOrOut;
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/StateStepper.h"

class PinchInOutControl : public engine::Component, public StateStepper<PinchInOutControl> {
public:
    using StateOwner = PinchInOutControl;
    using State = StateStepper<PinchInOutControl>::State;

    // The live instance, set when the machine initialises and cleared when it is destroyed.
    static inline PinchInOutControl* V = nullptr;
    static constexpr float MOVETH = 1.0f;

    ~PinchInOutControl() override;
    void Start() override;
    void Update() override;

    std::optional<bool> m_bInOrOut;
    engine::Vec3 m_posA{0.0f}, m_posB{0.0f};
    float m_len = 0.0f;
    float m_tlen = 0.0f;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_INPUT_2COUNT(bool bFirst);
    void S_CHECK_SAVEPOS(bool bFirst);
    void S_TICK(bool bFirst);
    void S_CHECK_INPUTCOUNT1(bool bFirst);
    void S_CHECK_INPUTCOUNT2(bool bFirst);
    void S_LARGER(bool bFirst);
    void S_SMALER(bool bFirst);
    void S_SETLEN(bool bFirst);
    void S_UNKNOWN(bool bFirst);
    void S_BACKTO_TICK(bool bFirst);
    void S_RESET(bool bFirst);

private:
    // Touches 0 and 1 into m_posA and m_posB; false with fewer than two.
    bool ReadPositions();
};

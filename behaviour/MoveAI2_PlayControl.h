#pragma once
// The movement layer's player: short clip requests on the main hamster (walk, idle turn, idle
// stop, start-wait, stop), each answered once through its callback.
#include <functional>
#include <string>

#include "behaviour/MoveAI2_MAP_Control.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"

class MoveAI2_PlayControl : public engine::Component, public StateStepper<MoveAI2_PlayControl> {
public:
    using StateOwner = MoveAI2_PlayControl;

    static constexpr float TURN_TIME = 1.78f;

    std::string m_req;
    std::function<void()> m_reqcb;
    float m_nextangle = 0.0f;
    float m_saveangle = 180.0f;
    // End of the current wait, on the frame clock.
    double m_timer = 0.0;
    engine::Ref<MoveAI2_MAP_Control> m_mc;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

    // The turn from the last idle turn's angle to `m_nextangle`, within -180 to 180 (180 itself
    // is kept): negative turns one way, the rest the other.
    static float TurnDelta(float nextangle, float saveangle);

    void S_START(bool bFirst);
    void S_GET_COMP_MAPCNTL(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_WALK(bool bFirst);
    void S_IDLE_TURN00(bool bFirst);
    void S_IDLE_TURN01(bool bFirst);
    void S_IDLE_TURN02(bool bFirst);
    void S_IDLE_TURN05(bool bFirst);
    void S_IDLE_TURN04(bool bFirst);
    void S_IDLE00(bool bFirst);
    void S_IDLE01(bool bFirst);
    void S_IDLE02(bool bFirst);
    void S_CALLBACK(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);

private:
    // The hamster's animation component, found on first use and kept.
    engine::Animation* Anim();
    void CrossFade(const char* clip, double seconds);
    void StartWait(double seconds);
    // Whether the frame clock is past m_timer.
    bool WaitDone() const;

    engine::Ref<engine::Animation> m_anim;
};

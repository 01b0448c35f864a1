#pragma once
// The behaviour layer's sub-mover: turns the main hamster to a flag and moves it there at a
// speed tied to the smoothed frame duration, then answers its callback.
#include <functional>
#include <optional>

#include "behaviour/MoveAI2_BehaviourControl.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/StateStepper.h"

class MoveAI2_BSubAControl : public engine::Component, public StateStepper<MoveAI2_BSubAControl> {
public:
    using StateOwner = MoveAI2_BSubAControl;

    static constexpr float SPEED = 300.0f;

    engine::Ref<MoveAI2_Map2Control> m_mc;
    std::optional<MoveAI2_Map2Control::FLItem> m_nextflg;
    engine::Ref<MoveAI2_BehaviourControl> m_pc;
    std::function<void()> m_reqcb;
    engine::Vec3 m_start{0.0f};
    engine::Vec3 m_goal{0.0f};
    float m_elapsed = 0.0f;
    bool m_bGoal = false;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

    // One step from m_start towards m_goal; whether the goal is reached.
    bool forward(float speed);
    // Whether a halt waits on the movement AI (none without an owner).
    bool HaltPending() const;

    void S_START(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_CONFIRM(bool bFirst);
    void S_FORCETURN(bool bFirst);
    void S_MOVE(bool bFirst);
    void S_CB(bool bFirst);

private:
    engine::Vec3 Target() const;
};

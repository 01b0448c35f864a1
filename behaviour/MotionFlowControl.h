#pragma once
// The motion flow's clip graph: idle, look, walk, dig, bite the cage, sleep, yawn, stretch and
// run, with random play times and branches. Every walk and run heads for the goal the
// controller gives; a turn state asks the controller for the next goal and faces it.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/StateStepper.h"

class MoveAI2_MFControl;

class MotionFlowControl : public engine::Component, public StateStepper<MotionFlowControl> {
public:
    using StateOwner = MotionFlowControl;

    static constexpr float WALK1 = 1.0f;
    static constexpr float RUN = 3.0f;

    engine::Ref<MoveAI2_MFControl> m_pc;
    engine::Vec3 m_goal{0.0f};
    std::optional<std::string> m_anim;
    float m_cftime = 0.2f;
    float m_speed = 0.0f;
    float m_tomin = 100.0f;
    float m_tomax = 100.0f;
    float m_to = 100.0f;
    bool m_bTimeout = false;
    bool m_bPlayDone = false;
    bool m_bCollide = false;
    bool m_bRotDone = false;
    bool m_bFront = false;
    bool m_bYesNo = false;
    // The random choice's draw from 0 to its argument; RandomUtil.GetInt unless a test sets it.
    std::function<int(int)> m_draw;
    // The last line the graph wrote to the log (each new state writes one).
    std::string m_lastlog;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override;

    // A motion is finished when it collided, arrived or ran out of time, or a halt is pending.
    bool play_done() const;
    bool HaltPending() const;

    void S_START(bool bFirst);
    void S_MOTION_A(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_WALK(bool bFirst);
    void S_ROTATE_1(bool bFirst);
    void S_FWD_SUSPICION(bool bFirst);
    void S_WAIT1(bool bFirst);
    void S_WAIT2(bool bFirst);
    void S_SUSPICIOUS_BIPED(bool bFirst);
    void S_WALK1(bool bFirst);
    void S_ROTATE_2(bool bFirst);
    void S_WAIT3(bool bFirst);
    void S_MOTION_B(bool bFirst);
    void S_FWD_SUSPICION1(bool bFirst);
    void S_SUSPICIOUS_BIPED1(bool bFirst);
    void S_BITE_CAGE(bool bFirst);
    void S_WAIT5(bool bFirst);
    void S_WALK3(bool bFirst);
    void S_ROTATE_5(bool bFirst);
    void S_SUSPICIOUS_BIPED2(bool bFirst);
    void S_BITE_CAGEB(bool bFirst);
    void S_DIG(bool bFirst);
    void S_WALK2(bool bFirst);
    void S_ROTATE_3(bool bFirst);
    void S_SUSPICIOUS_QUAD(bool bFirst);
    void S_SELECT_MOTION_C(bool bFirst);
    void S_MOTION_C(bool bFirst);
    void S_SLEEP(bool bFirst);
    void S_SLEEP1(bool bFirst);
    void S_WAIT6(bool bFirst);
    void S_SELECT_MOTION_C1(bool bFirst);
    void S_YAWN(bool bFirst);
    void S_STRETCH(bool bFirst);
    void S_WAIT7(bool bFirst);
    void S_WAIT4(bool bFirst);
    void S_RUN(bool bFirst);
    void S_ROTATE_4(bool bFirst);

private:
    // One motion of the graph: its clip, its play time (a range, or fixed when max < 0) and its
    // speed (0: it does not move the hamster).
    struct Motion {
        const char* clip;
        float min;
        float max;
        float speed;
    };

    void PlayMotion(const Motion& m);
    // A clip state: plays on entry, moves on once the motion is finished.
    void Clip(bool bFirst, const Motion& m, const State& next);
    // A walk or run: to `reached` when it arrived, else to `other`.
    void Travel(bool bFirst, const Motion& m, const State& reached, const State& other);
    // A turn state: asks for the next goal and faces it, then moves on.
    void Rotate(bool bFirst, const State& next);
    // A random choice taken with the chance threshold / 101.
    void Choose(int threshold, const State& taken, const State& other);

    engine::Routine MoveRoutine();
    engine::Routine PlayTimeRoutine();
    engine::Routine TurnRoutine();
};

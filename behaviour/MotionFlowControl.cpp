/*
 * Runs the hamster's idle behaviour as a graph of states, each naming a clip, a range of play
 * times, a speed and its successors. Clip, Travel, Rotate and Choose are the shared state bodies.
 * PlayMotion starts the clip and the routines that move the model and watch the time; these report
 * through m_bPlayDone and m_bTimeout, which the state polls with play_done before it moves on. The
 * graph has no end state: S_RUN leads back to S_MOTION_A.
 */
#include "behaviour/MotionFlowControl.h"

#include <algorithm>
#include <memory>

#include "behaviour/MoveAI2_Control.h"
#include "behaviour/MoveAI2_HamsterUtil.h"
#include "behaviour/MoveAI2_MFControl.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "util/RandomUtil.h"
#include "util/TimeUtil.h"

namespace {
// As the max of a Motion it means that min is the exact play time and nothing is drawn.
constexpr float kFixed = -1.0f;
}

void MotionFlowControl::Update() {
    // Every state of the graph runs from the frame after it was chosen, so a chosen next state
    // is a new state at this step.
    if (m_nextfunc) {
        m_lastlog = std::string("!!!MF:") + m_nextfunc.name;
        Debug::Log(m_lastlog);
    }
    Step();
}

bool MotionFlowControl::HaltPending() const { return m_pc && m_pc->HaltPending(); }

// Four things end a motion: a collision, arrival at the goal, the end of the play time or a
// waiting halt. The routines test it as well, so they stop along with the motion.
bool MotionFlowControl::play_done() const { return m_bCollide || m_bPlayDone || m_bTimeout || HaltPending(); }

void MotionFlowControl::PlayMotion(const Motion& m) {
    m_anim.reset();
    m_cftime = 0.2f;
    m_speed = 0.0f;
    m_tomin = m_tomax = m_to = 100.0f;
    // Must come before the routines start: they read these flags, and one left over from the last
    // motion would end the new one at once.
    m_bTimeout = m_bPlayDone = m_bCollide = false;

    m_tomin = m.min;
    if (m.max == kFixed) {
        m_tomax = m_to = m.min;
    } else {
        m_tomax = m.max;
        m_to = engine::Engine::Current().random().Range(m.min, m.max);
    }
    m_speed = m.speed;
    m_anim = m.clip;
    m_bPlayDone = false;
    if (!m_anim->empty())
        if (engine::Animation* anim = G::main_sa()) anim->CrossFade(*m_anim, m_cftime);
    // At speed 0 no move routine runs, which also keeps MoveRoutine from dividing by zero.
    if (m_speed != 0.0f) StartRoutine(MoveRoutine());
    StartRoutine(PlayTimeRoutine());
}

void MotionFlowControl::Clip(bool bFirst, const Motion& m, const State& next) {
    if (bFirst) PlayMotion(m);
    if (play_done()) GoNextFrame(next);
}

void MotionFlowControl::Travel(bool bFirst, const Motion& m, const State& reached, const State& other) {
    if (bFirst) PlayMotion(m);
    // A collision or an arrival leads to reached, in most walks a turn towards the next goal. A
    // timeout or a halt leads to other. If arrival and timeout fall together, reached wins.
    if (play_done()) GoNextFrame(m_bCollide || m_bPlayDone ? reached : other);
}

// Ends on m_bRotDone alone; play_done is not asked, so a waiting halt does not cut the turn short.
void MotionFlowControl::Rotate(bool bFirst, const State& next) {
    if (bFirst) {
        m_bRotDone = false;
        StartRoutine(TurnRoutine());
    }
    if (m_bRotDone) GoNextFrame(next);
}

void MotionFlowControl::Choose(int threshold, const State& taken, const State& other) {
    const int draw = m_draw ? m_draw(100) : RandomUtil::GetInt(100);
    // With a threshold of 30, a draw of 29 takes the first way and a draw of 30 the other.
    m_bYesNo = draw < threshold;
    GoNextFrame(m_bYesNo ? taken : other);
}

engine::Routine MotionFlowControl::MoveRoutine() {
    engine::Node* model = MoveAI2_HamsterUtil::Model();
    if (!model) co_return;
    const engine::Vec3 start = model->position();
    const engine::Vec3 end = MoveAI2_HamsterUtil::AtOwnHeight(m_goal);
    // Seconds for the way: 3 units at a speed of 0.5 take 6 seconds. With a play time of 5 the
    // walk times out on the way; with 8 it arrives.
    const float travel = glm::distance(start, m_goal) / m_speed;
    float elapsed = 0.0f;
    for (;;) {
        // Fetched again after each wait, since the model may have gone in the meantime. The
        // routine then ends without a flag, and the play time is left to end the motion.
        model = MoveAI2_HamsterUtil::Model();
        if (!model) co_return;
        // Tested before play_done, so an arrival is still reported when the time runs out in the
        // same frame. It also catches a start right at the goal, where travel is 0 and the
        // division below would be 0 by 0.
        if (elapsed >= travel) {
            model->SetPosition(end);
            m_bPlayDone = true;
            co_return;
        }
        if (play_done()) co_return;
        model->SetPosition(start + (end - start) * std::clamp(elapsed / travel, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        elapsed += static_cast<float>(engine::Engine::Current().deltaTime());
    }
}

engine::Routine MotionFlowControl::PlayTimeRoutine() {
    const TimeUtil::WaitSet wait = TimeUtil::WaitTime(m_to);
    for (;;) {
        if (wait.IsDone()) {
            m_bTimeout = true;
            co_return;
        }
        if (play_done()) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine MotionFlowControl::TurnRoutine() {
    // The controller may hold the callback longer than this routine lives.
    auto answered = std::make_shared<bool>(false);
    if (MoveAI2_MFControl* pc = m_pc.get()) {
        pc->m_mreq = "next";
        pc->m_mreqcb = [answered] { *answered = true; };
    }
    while (!*answered) co_await engine::NextFrame{};
    // The goal is read after the answer, so a goal changed while waiting is the one the hamster
    // faces.
    MoveAI2_HamsterUtil::LookAt(MoveAI2_HamsterUtil::AtOwnHeight(m_goal));
    m_bRotDone = true;
}

// The graph. Play times in seconds; kFixed marks a fixed time.

void MotionFlowControl::S_START(bool) { GoNextFrame(ST(S_MOTION_A)); }
void MotionFlowControl::S_MOTION_A(bool) { GoNextFrame(ST(S_WAIT)); }
void MotionFlowControl::S_WAIT(bool b) { Clip(b, {"n_idle_01", 3, 6, 0}, ST(S_WALK)); }
void MotionFlowControl::S_WALK(bool b) { Travel(b, {"n_walk_01", 5, 10, WALK1}, ST(S_ROTATE_1), ST(S_FWD_SUSPICION)); }
// Coming back to S_WALK plays it as a new motion with a newly drawn time, so walks and turns
// alternate until one walk runs out of time.
void MotionFlowControl::S_ROTATE_1(bool b) { Rotate(b, ST(S_WALK)); }
void MotionFlowControl::S_FWD_SUSPICION(bool b) { Clip(b, {"n_look_03", 5, 10, 0}, ST(S_WAIT1)); }
void MotionFlowControl::S_WAIT1(bool b) { Clip(b, {"n_idle_01", 3, 6, 0}, ST(S_WAIT2)); }
void MotionFlowControl::S_WAIT2(bool b) { Clip(b, {"n_idle_02", 3, 6, 0}, ST(S_SUSPICIOUS_BIPED)); }
void MotionFlowControl::S_SUSPICIOUS_BIPED(bool b) { Clip(b, {"n_look_01", 5, 10, 0}, ST(S_WALK1)); }
void MotionFlowControl::S_WALK1(bool b) { Travel(b, {"n_walk_01", 5, 10, WALK1}, ST(S_ROTATE_2), ST(S_WAIT3)); }
void MotionFlowControl::S_ROTATE_2(bool b) { Rotate(b, ST(S_WALK1)); }
// m_bFront picks the branch: cage biting when set, digging otherwise. The biting branch returns
// here through S_BITE_CAGEB, so it repeats until the flag is found clear.
void MotionFlowControl::S_WAIT3(bool b) { Clip(b, {"n_idle_01", 3, 6, 0}, m_bFront ? ST(S_MOTION_B) : ST(S_DIG)); }
void MotionFlowControl::S_MOTION_B(bool) { GoNextFrame(ST(S_FWD_SUSPICION1)); }
void MotionFlowControl::S_FWD_SUSPICION1(bool b) { Clip(b, {"n_look_03", 5, 10, 0}, ST(S_SUSPICIOUS_BIPED1)); }
void MotionFlowControl::S_SUSPICIOUS_BIPED1(bool b) { Clip(b, {"n_look_01", 5, 10, 0}, ST(S_BITE_CAGE)); }
void MotionFlowControl::S_BITE_CAGE(bool b) { Clip(b, {"n_cage_01a", 5, 10, 0}, ST(S_WAIT5)); }
void MotionFlowControl::S_WAIT5(bool b) { Clip(b, {"n_idle_02", 3, 6, 0}, ST(S_WALK3)); }
// Walks in place: it never arrives, so its play time ends it.
void MotionFlowControl::S_WALK3(bool b) { Travel(b, {"n_walk_01", 5, 10, 0}, ST(S_ROTATE_5), ST(S_SUSPICIOUS_BIPED2)); }
// Goes straight back to the walk without a turn or a request for a new goal.
void MotionFlowControl::S_ROTATE_5(bool) { GoNextFrame(ST(S_WALK3)); }
void MotionFlowControl::S_SUSPICIOUS_BIPED2(bool b) { Clip(b, {"n_look_01", 5, 10, 0}, ST(S_BITE_CAGEB)); }
void MotionFlowControl::S_BITE_CAGEB(bool b) { Clip(b, {"n_cage_01b", 5, 10, 0}, ST(S_WAIT3)); }
void MotionFlowControl::S_DIG(bool b) { Clip(b, {"n_dig_01", 5, 12, 0}, ST(S_WALK2)); }
void MotionFlowControl::S_WALK2(bool b) {
    Travel(b, {"n_walk_01", 5, 10, WALK1}, ST(S_ROTATE_3), ST(S_SUSPICIOUS_QUAD));
}
void MotionFlowControl::S_ROTATE_3(bool b) { Rotate(b, ST(S_WALK2)); }
void MotionFlowControl::S_SUSPICIOUS_QUAD(bool b) { Clip(b, {"n_look_02", 5, 10, 0}, ST(S_SELECT_MOTION_C)); }
// A draw below 30 goes through the sleeping part; otherwise it is skipped and the flow goes on at
// S_WAIT4, where both ways meet.
void MotionFlowControl::S_SELECT_MOTION_C(bool) { Choose(30, ST(S_MOTION_C), ST(S_WAIT4)); }
void MotionFlowControl::S_MOTION_C(bool) { GoNextFrame(ST(S_SLEEP)); }
void MotionFlowControl::S_SLEEP(bool b) { Clip(b, {"n_sleep_04", 10, kFixed, 0}, ST(S_SLEEP1)); }
void MotionFlowControl::S_SLEEP1(bool b) { Clip(b, {"n_sleep_01", 5, 12, 0}, ST(S_WAIT6)); }
void MotionFlowControl::S_WAIT6(bool b) { Clip(b, {"n_idle_01", 3, 6, 0}, ST(S_SELECT_MOTION_C1)); }
// Even odds between yawning and stretching, each 5 seconds long and both followed by S_WAIT7.
void MotionFlowControl::S_SELECT_MOTION_C1(bool) { Choose(50, ST(S_YAWN), ST(S_STRETCH)); }
void MotionFlowControl::S_YAWN(bool b) { Clip(b, {"n_yawn_01", 5, kFixed, 0}, ST(S_WAIT7)); }
void MotionFlowControl::S_STRETCH(bool b) { Clip(b, {"n_stretch_01", 5, kFixed, 0}, ST(S_WAIT7)); }
// S_WAIT4 plays the same clip again, so after a sleep this idle lasts 6 to 12 seconds in all if
// nothing interrupts it.
void MotionFlowControl::S_WAIT7(bool b) { Clip(b, {"n_idle_02", 3, 6, 0}, ST(S_WAIT4)); }
void MotionFlowControl::S_WAIT4(bool b) { Clip(b, {"n_idle_02", 3, 6, 0}, ST(S_RUN)); }
// Each arrival gives a turn and another run; the first run that times out closes the circle.
void MotionFlowControl::S_RUN(bool b) { Travel(b, {"n_run_01", 1, 4, RUN}, ST(S_ROTATE_4), ST(S_MOTION_A)); }
void MotionFlowControl::S_ROTATE_4(bool b) { Rotate(b, ST(S_RUN)); }

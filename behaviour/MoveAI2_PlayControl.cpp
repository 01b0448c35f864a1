/*
 * Serves one clip request at a time by walking a chain of states from S_WAIT to S_CALLBACK and
 * back. S_WAIT polls m_req and picks the branch; the branches that wait share m_timer. For a turn
 * the caller sets m_nextangle before m_req, and m_saveangle carries the reached angle over to the
 * next turn.
 */
#include "behaviour/MoveAI2_PlayControl.h"

#include <algorithm>
#include <cmath>

#include "behaviour/MoveAI2_MAP_Control.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "model/G.h"

float MoveAI2_PlayControl::TurnDelta(float nextangle, float saveangle) {
    float d = nextangle - saveangle;
    // Wraps the difference into 0 to 360 before choosing the shorter way: from 90 to 0 gives -90,
    // then 270, and finally -90 again.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

engine::Animation* MoveAI2_PlayControl::Anim() {
    if (!m_anim) m_anim = G::main_sa();
    return m_anim.get();
}

void MoveAI2_PlayControl::CrossFade(const char* clip, double seconds) {
    if (engine::Animation* anim = Anim()) anim->CrossFade(clip, seconds);
}

void MoveAI2_PlayControl::StartWait(double seconds) { m_timer = engine::Engine::Current().time() + seconds; }

// The strict comparison means even a wait of zero seconds lasts until the clock has moved on.
bool MoveAI2_PlayControl::WaitDone() const { return engine::Engine::Current().time() > m_timer; }

void MoveAI2_PlayControl::S_START(bool) { GoNextFrame(ST(S_GET_COMP_MAPCNTL)); }

void MoveAI2_PlayControl::S_GET_COMP_MAPCNTL(bool) {
    m_mc = node()->GetComponent<MoveAI2_MAP_Control>();
    GoNextFrame(ST(S_WAIT));
}

void MoveAI2_PlayControl::S_WAIT(bool bFirst) {
    if (bFirst) {
        // Clears the served request on entry, so m_req counts only when written after this step;
        // an unknown word is left standing and starts nothing.
        m_req.clear();
        return;
    }
    if (m_req == "walk")
        GoNow(ST(S_WALK));
    else if (m_req == "idle_turn")
        GoNow(ST(S_IDLE_TURN00));
    else if (m_req == "idle_stop")
        GoNow(ST(S_IDLE00));
    else if (m_req == "start-wait")
        GoNow(ST(S_IDLE01));
    else if (m_req == "stop")
        GoNow(ST(S_IDLE02));
}

void MoveAI2_PlayControl::S_WALK(bool) {
    CrossFade("n_walk_01", 0.2);
    GoNow(ST(S_CALLBACK));
}

void MoveAI2_PlayControl::S_IDLE_TURN00(bool bFirst) {
    if (bFirst) StartWait(0.0);
    if (WaitDone()) GoNextFrame(ST(S_IDLE_TURN01));
}

void MoveAI2_PlayControl::S_IDLE_TURN01(bool) {
    // m_saveangle still holds the previous angle here; S_IDLE_TURN04 overwrites it once the turn
    // is over. Differences of 0 and 180 both take n_turn_01.
    CrossFade(TurnDelta(m_nextangle, m_saveangle) < 0.0f ? "n_turn_02" : "n_turn_01", 0.2);
    GoNextFrame(ST(S_IDLE_TURN02));
}

void MoveAI2_PlayControl::S_IDLE_TURN02(bool bFirst) {
    if (bFirst) StartWait(TURN_TIME);
    if (WaitDone()) GoNextFrame(ST(S_IDLE_TURN05));
}

void MoveAI2_PlayControl::S_IDLE_TURN05(bool) {
    G::set_main_animal_y(m_nextangle + 180.0f);
    GoNow(ST(S_IDLE_TURN04));
}

void MoveAI2_PlayControl::S_IDLE_TURN04(bool) {
    m_saveangle = m_nextangle;
    if (engine::Animation* anim = Anim()) anim->Play("n_walk_01");
    GoNow(ST(S_CALLBACK));
}

void MoveAI2_PlayControl::S_IDLE00(bool bFirst) {
    if (bFirst) {
        CrossFade("n_idle_02", 0.5);
        StartWait(1.0);
    }
    if (WaitDone()) GoNextFrame(ST(S_CALLBACK));
}

void MoveAI2_PlayControl::S_IDLE01(bool) {
    CrossFade("e_back_01", 0.5);
    GoNextFrame(ST(S_CALLBACK));
}

void MoveAI2_PlayControl::S_IDLE02(bool bFirst) {
    if (bFirst) {
        CrossFade("n_idle_01", 0.5);
        StartWait(1.0);
    }
    if (WaitDone()) GoNextFrame(ST(S_CALLBACK));
}

void MoveAI2_PlayControl::S_CALLBACK(bool) {
    if (m_reqcb) {
        auto cb = std::move(m_reqcb);
        // Emptied before the call, so a callback may store a new m_reqcb without losing it.
        m_reqcb = nullptr;
        cb();
    }
    GoNow(ST(S_BACKTO_WAIT));
}

void MoveAI2_PlayControl::S_BACKTO_WAIT(bool) { GoNextFrame(ST(S_WAIT)); }

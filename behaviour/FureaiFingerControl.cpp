/*
 * Counts the strokes of a single finger while switched on. ReqEnable and ReqDisable just leave a
 * request; the next Update carries it out, sets the count to zero and skips detection for that
 * frame.
 */
#include "behaviour/FureaiFingerControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "model/G.h"
#include "session/MsgCheckTiming.h"

FureaiFingerControl::~FureaiFingerControl() {
    if (V == this) V = nullptr;
}

void FureaiFingerControl::ReqEnable() {
    m_req_enable_or_disable = true;
    m_reqcb = [] {};
}

// Replaces an enable that is still waiting: the last request before the update wins.
void FureaiFingerControl::ReqDisable() {
    m_req_enable_or_disable = false;
    m_reqcb = [] {};
}

void FureaiFingerControl::Update() {
    if (m_reqcb) {
        m_on = m_req_enable_or_disable;
        m_count = 0;
        m_touching = false;
        std::exchange(m_reqcb, nullptr)();
        return;
    }
    if (m_on) Detect();
}

void FureaiFingerControl::Detect() {
    const engine::Input& in = engine::Input::Get();
    // Two fingers count as none.
    if (in.touchCount() != 1) {
        // Forgetting the touch makes a finger that remains after a two-finger touch start a new
        // one, which can count again.
        m_touching = false;
        return;
    }
    const double now = engine::Engine::Current().time();
    const engine::Vec2 pos = in.GetTouch(0).position;
    if (!m_touching) {
        m_touching = true;
        m_counted = false;
        m_start_time = now;
        m_startpos = pos;
        return;  // the stroke test starts on the next frame
    }
    if (m_counted) return;
    const engine::Vec2 d = pos - m_startpos;
    // Squared lengths are compared: a move of 6 by 8 gives 100, which reaches the limit and
    // counts.
    if (d.x * d.x + d.y * d.y < TH_MOVE_LEN * TH_MOVE_LEN && now - m_start_time < TH_STAY_TIME) return;
    m_counted = true;
    ++m_count;
    G::msg_set(MsgCheckTiming::friendship_mid);
}

/*
 * Glides the main hamster to the flag in m_nextflg once for each stored m_reqcb. The states wait
 * for that callback, turn the hamster, move it step by step and then run the callback. m_nextflg
 * and m_pc have to be in place by the time m_reqcb is stored, because the stored callback is what
 * starts the run.
 */
#include "behaviour/MoveAI2_BSubAControl.h"

#include <algorithm>
#include <limits>

#include "behaviour/MoveAI2_BehaviourControl.h"
#include "behaviour/MoveAI2_HamsterUtil.h"
#include "engine/Engine.h"

bool MoveAI2_BSubAControl::forward(float speed) {
    const float frame = static_cast<float>(engine::Engine::Current().smoothDeltaTime());
    const float d = glm::distance(m_start, m_goal);
    engine::Vec3 point = m_goal;
    bool reached = true;
    if (d > std::numeric_limits<float>::denorm_min()) {
        // The whole glide takes d / (frame * speed) seconds: with d = 12, frame = 0.02 and speed =
        // 300 that is 2, so m_elapsed = 0.5 gives t = 0.25. The clamp makes t exactly 1 at the
        // end, which the test for arrival relies on.
        const float t = std::clamp(m_elapsed / (d / (frame * speed)), 0.0f, 1.0f);
        point = m_start + (m_goal - m_start) * t;
        reached = t == 1.0f;
    }
    if (engine::Node* model = MoveAI2_HamsterUtil::Model()) model->SetPosition(point);
    m_elapsed += frame;
    return reached;
}

bool MoveAI2_BSubAControl::HaltPending() const { return m_pc && m_pc->HaltPending(); }

engine::Vec3 MoveAI2_BSubAControl::Target() const {
    return MoveAI2_HamsterUtil::AtOwnHeight(m_nextflg ? m_nextflg->pos : engine::Vec3(0.0f));
}

void MoveAI2_BSubAControl::S_START(bool) { GoNextFrame(ST(S_WAITREQ)); }

void MoveAI2_BSubAControl::S_WAITREQ(bool) {
    if (m_reqcb) GoNow(ST(S_CONFIRM));
}

void MoveAI2_BSubAControl::S_CONFIRM(bool) { GoNow(ST(S_FORCETURN)); }

void MoveAI2_BSubAControl::S_FORCETURN(bool) {
    MoveAI2_HamsterUtil::LookAt(Target());
    GoNow(ST(S_MOVE));
}

void MoveAI2_BSubAControl::S_MOVE(bool bFirst) {
    if (bFirst) {
        const engine::Node* model = MoveAI2_HamsterUtil::Model();
        m_start = model ? model->position() : engine::Vec3(0.0f);
        m_goal = Target();
        m_bGoal = false;
        m_elapsed = 0.0f;
    }
    m_bGoal = forward(SPEED);
    // A halt ends the move short of the goal, and the callback runs just as on arrival.
    if (m_bGoal || HaltPending()) GoNow(ST(S_CB));
}

void MoveAI2_BSubAControl::S_CB(bool) {
    if (m_reqcb) {
        auto cb = std::move(m_reqcb);
        m_reqcb = nullptr;
        cb();
    }
    GoNextFrame(ST(S_WAITREQ));
}

/*
 * Keeps the hamster walking the route: it picks the next flag, hands it to the sub-mover, waits
 * for the answer and picks again. Only a pending halt on the owner breaks this loop. m_curflg
 * outlives a request, so a later walk goes on from the last flag.
 */
#include "behaviour/MoveAI2_BehaviourControl.h"

#include "behaviour/MoveAI2_BSubAControl.h"
#include "behaviour/MoveAI2_Control.h"
#include "engine/Node.h"
#include "framework/FlagRaiser.h"

bool MoveAI2_BehaviourControl::HaltPending() const { return m_pc && static_cast<bool>(m_pc->m_haltreqcb); }

void MoveAI2_BehaviourControl::Answer() {
    if (!m_reqcb) return;
    // The member is emptied before the call, so a request stored by the callback itself is kept.
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    cb();
}

void MoveAI2_BehaviourControl::S_START(bool) { GoNextFrame(ST(S_WAIT_REQ)); }

void MoveAI2_BehaviourControl::S_WAIT_REQ(bool) {
    if (HaltPending())
        GoNow(ST(S_HALT));
    else if (m_reqcb)
        GoNow(ST(S_FIND_NEXT_FLAG));
}

void MoveAI2_BehaviourControl::S_FIND_NEXT_FLAG(bool) { GoNow(ST(S_FIND_NEXT_FLAG1)); }

void MoveAI2_BehaviourControl::S_FIND_NEXT_FLAG1(bool) {
    m_curflg = m_mc ? m_mc->get_next_odrflg(m_curflg) : std::nullopt;
    GoNextFrame(ST(S_MOVE_typeA));
}

void MoveAI2_BehaviourControl::S_MOVE_typeA(bool bFirst) {
    if (bFirst) {
        m_bMove2Done = false;
        // Without a flag to walk to there is no walk: only a halt ends the wait.
        MoveAI2_BSubAControl* sub = node()->GetComponent<MoveAI2_BSubAControl>();
        if (sub && m_curflg) {
            sub->m_mc = m_mc;
            sub->m_nextflg = m_curflg;
            sub->m_pc = this;
            // Stored after the flag and the owner, since this callback is what sets the sub-mover
            // going.
            sub->m_reqcb = RaiseFlag(this, &MoveAI2_BehaviourControl::m_bMove2Done);
        }
    }
    // The halt is tested first, so it wins over an arrival in the same frame.
    if (HaltPending())
        GoNextFrame(ST(S_CB));
    else if (m_bMove2Done)
        GoNextFrame(ST(S_FIND_NEXT_FLAG));
}

void MoveAI2_BehaviourControl::S_CB(bool) {
    Answer();
    GoNow(ST(S_WAIT_REQ));
}

void MoveAI2_BehaviourControl::S_HALT(bool bFirst) {
    if (bFirst) {
        // The walk's own callback is answered before the halt's, so whoever asked for the halt
        // hears last.
        Answer();
        if (m_pc && m_pc->m_haltreqcb) {
            auto halt = std::move(m_pc->m_haltreqcb);
            m_pc->m_haltreqcb = nullptr;
            halt();
        }
    }
    GoNextFrame(ST(S_WAIT_REQ));
}

#include "behaviour/MoveAI2_MFControl.h"

#include "behaviour/MotionFlowControl.h"
#include "behaviour/MoveAI2_Control.h"
#include "engine/Node.h"

MoveAI2_MFControl::~MoveAI2_MFControl() {
    if (V == this) V = nullptr;
}

bool MoveAI2_MFControl::HaltPending() const { return m_pc && static_cast<bool>(m_pc->m_haltreqcb); }

void MoveAI2_MFControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

void MoveAI2_MFControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_WAIT_REQ));
}

void MoveAI2_MFControl::S_WAIT_REQ(bool) {
    if (m_reqcb) GoNextFrame(ST(S_CHECK_EXIST_MFC));
}

void MoveAI2_MFControl::S_CHECK_EXIST_MFC(bool) { GoNextFrame(m_mfc ? ST(S_ENABLE_MFC) : ST(S_CREAT_MFC)); }

void MoveAI2_MFControl::S_CREAT_MFC(bool bFirst) {
    if (bFirst) {
        if (!m_mfc) m_mfc = node()->AddComponent<MotionFlowControl>();
        m_mfc->m_pc = this;
    }
    GoNextFrame(ST(S_FIND_NEXT_FLAG));
}

void MoveAI2_MFControl::S_ENABLE_MFC(bool bFirst) {
    if (bFirst && m_mfc) m_mfc->SetEnabled(true);
    GoNextFrame(ST(S_WAIT_REQ2));
}

void MoveAI2_MFControl::S_FIND_NEXT_FLAG(bool) { GoNow(ST(S_FIND_NEXT_FLAG1)); }

void MoveAI2_MFControl::S_FIND_NEXT_FLAG1(bool bFirst) {
    if (bFirst && m_mc) {
        // Without a flag the goal stays where it is; the movement AI starts no flow without one.
        if (auto next = m_mc->get_next_odrflg(m_curflg)) {
            m_curflg = std::move(next);
            if (m_mfc) m_mfc->m_goal = m_curflg->pos;
        }
    }
    GoNextFrame(ST(S_MREQCB_DONE));
}

void MoveAI2_MFControl::S_MREQCB_DONE(bool bFirst) {
    if (bFirst && m_mreqcb) {
        auto cb = std::move(m_mreqcb);
        m_mreqcb = nullptr;
        cb();
    }
    // A halt that came while the goal was served stops the flow without another frame's wait.
    GoNextFrame(HaltPending() ? ST(S_HALT) : ST(S_WAIT_REQ2));
}

void MoveAI2_MFControl::S_WAIT_REQ2(bool) {
    // The halt is looked at every frame, not only when the graph asks for a goal: while a halt
    // is pending the graph's motions end at once, and it may ask for no goal for a long time.
    if (HaltPending())
        GoNextFrame(ST(S_HALT));
    else if (m_mreqcb)
        GoNextFrame(m_mreq == "next" ? ST(S_FIND_NEXT_FLAG) : ST(S_HALT));
}

void MoveAI2_MFControl::S_HALT(bool bFirst) {
    if (bFirst) {
        if (m_mfc) m_mfc->SetEnabled(false);
        if (m_reqcb) {
            auto cb = std::move(m_reqcb);
            m_reqcb = nullptr;
            cb();
        }
    }
    GoNextFrame(ST(S_WAIT_REQ));
}

/*
 * Cycles through window states: S_WAIT_KICK idles until m_kickcb is set, S_SHOW draws the page,
 * S_WAIT_EVENT waits for a press or an abort, and S_HIDE_CB or S_ABORT leads back to S_WAIT_KICK.
 */
#include "framework/UIOnesanControl.h"

#include "framework/UIUtil.h"

void UIOnesanControl::show(bool b) {
    engine::Node* panel = m_panel.get();
    if (b && panel) {
        UIUtil::FindAndSetText(panel, "Text_TutorialWindow", m_msg);
        UIWindowParts::ShowNode(panel, "Button_TutorialTextBack", m_bLeft);
        UIWindowParts::ShowNode(panel, "Button_TutorialTextNext", m_bRight);
    }
    Base::show(b);
}

void UIOnesanControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

void UIOnesanControl::S_WAIT_KICK(bool bFirst) {
    if (bFirst) m_abort = false;
    if (!m_kickcb) return;
    GoNow(WINDOW_ST(S_SHOW));
}

void UIOnesanControl::S_SHOW(bool) {
    show(true);
    GoNow(WINDOW_ST(S_WAIT_EVENT));
}

void UIOnesanControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) {
        m_evt.reset();
        m_abort = false;
    }
    const bool pressed = wait_action();
    if (m_abort) {
        GoNow(ST(S_ABORT));
        return;
    }
    if (pressed) GoNow(WINDOW_ST(S_HIDE_CB));
}

void UIOnesanControl::S_HIDE_CB(bool) {
    m_abort = false;
    CallKick();
    GoNow(WINDOW_ST(S_WAIT_KICK));
}

void UIOnesanControl::S_ABORT(bool) {
    m_abort = false;
    // Cleared before the return to S_WAIT_KICK, which would take a callback still set for a new
    // request and open the balloon again.
    m_kickcb = nullptr;
    show(false);
    GoNow(WINDOW_ST(S_WAIT_KICK));
}

HAM_REGISTER_MACHINE(UIOnesanControl);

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
    Next(WINDOW_ST(S_WAIT_KICK), false);
}

void UIOnesanControl::S_WAIT_KICK(bool bFirst) {
    if (bFirst) m_abort = false;
    if (!m_kickcb) return;
    Next(WINDOW_ST(S_SHOW), true);
}

void UIOnesanControl::S_SHOW(bool) {
    show(true);
    Next(WINDOW_ST(S_WAIT_EVENT), true);
}

void UIOnesanControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) {
        m_evt.reset();
        m_abort = false;
    }
    const bool pressed = wait_action();
    if (m_abort) {
        Next(ST(S_ABORT), true);
        return;
    }
    if (pressed) Next(WINDOW_ST(S_HIDE_CB), true);
}

void UIOnesanControl::S_HIDE_CB(bool) {
    m_abort = false;
    CallKick();
    Next(WINDOW_ST(S_WAIT_KICK), true);
}

void UIOnesanControl::S_ABORT(bool) {
    m_abort = false;
    m_kickcb = nullptr;
    show(false);
    Next(WINDOW_ST(S_WAIT_KICK), true);
}

HAM_REGISTER_MACHINE(UIOnesanControl);

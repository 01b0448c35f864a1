#include "session/UIKickAnswerScreen.h"

#include <utility>

#include "framework/UICmnEventMachine.h"

void UIKickAnswerScreen::S_START(bool) {
    if (auto* host = static_cast<UICmnEventMachine*>(m_parent); host && host->m_create_done_cb)
        host->m_create_done_cb();
    SetNextState(ST(S_WAIT_KICK));
    GoNextState();
}

void UIKickAnswerScreen::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;
    SetNextState(ST(S_ANSWER));
    GoNextState();
}

void UIKickAnswerScreen::S_ANSWER(bool) {
    OnKick();
    ++m_kick_count;
    auto cb = std::exchange(m_kickcb, nullptr);
    if (cb) cb(kCloseButton);
    SetNextState(ST(S_WAIT_KICK));
    GoNextState();
}

void UIKickAnswerScreen::S_END(bool) {}

/*
 * Plays the part of a window through its kick protocol. S_START builds the panel and S_CREATE_DONE
 * reports it to the host; then S_WAIT_KICK, S_HOLD and S_ANSWER go round once for each callback
 * found in m_kickcb. The callback stays in m_kickcb until S_ANSWER, and m_answer is read only
 * then, so it can still be changed during a hold.
 */
#include "session/UIKickAnswerScreen.h"

#include <utility>

#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

void UIKickAnswerScreen::LiftCoverUnlessTearingDown() {
    if (G::sig_destroy != DestroyMode::none || Fade::IsDoneFadeIn()) return;
    Fade::FadeInSmooth();
}

void UIKickAnswerScreen::BuildPanel() {
    // Logic tests run without a UI space: the stand-in then has no panel, and says nothing.
    auto* host = static_cast<UICmnEventMachine*>(m_parent);
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    engine::Canvas* tmpl = UIControl::V ? UIControl::V->GetCanvasInPrefab(TEMPLATE_NAME) : nullptr;
    if (!canvas || !tmpl) return;
    engine::Node* panel = UGuiUtil::FindAndClone(tmpl->node(), "Panel", canvas->node());
    if (!panel) return;
    panel->SetName(std::string("Panel_") + GetClassName());
    if (engine::Node* c = HierarchyUtility::FindGameObject(panel, CAPTION))
        if (auto* t = c->GetComponent<engine::Text>()) t->text = GetClassName();
    m_panel = engine::Ref<engine::Node>(panel);
    UIWindowParts::ListPanel(panel);
}

void UIKickAnswerScreen::S_START(bool) {
    BuildPanel();
    GoNextFrame(ST(S_CREATE_DONE));
    NoWait();
}

void UIKickAnswerScreen::S_CREATE_DONE(bool) {
    // Returning without naming a next state keeps this one, so the hold is tested again at each
    // step until it is released.
    if (UIWindowParts::CreationHeld(GetClassName())) return;  // a test holds the report
    if (auto* host = static_cast<UICmnEventMachine*>(m_parent); host && host->m_create_done_cb)
        host->m_create_done_cb();
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIKickAnswerScreen::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;
    ++m_kick_count;
    OnKick();
    GoNextFrame(ST(S_HOLD));
}

void UIKickAnswerScreen::S_HOLD(bool) {
    if (m_hold) return;
    GoNextFrame(ST(S_ANSWER));
    NoWait();
}

void UIKickAnswerScreen::S_ANSWER(bool) {
    OnAnswer();
    // The callback is taken out before it is called. A new kick written from inside it therefore
    // stays in m_kickcb for S_WAIT_KICK instead of being wiped afterwards.
    auto cb = std::exchange(m_kickcb, nullptr);
    if (cb) cb(m_answer);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIKickAnswerScreen::S_END(bool) {}

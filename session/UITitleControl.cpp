/*
 * Plays a title screen once, from start to end, as a straight line of states with one wait for the
 * player. The panel is cloned from a template held by the parent machine, its buttons send their
 * presses back to this machine, and the first one received decides the result and starts the way
 * out. Each state before the last hands over with GoNextFrame, so the steps are spread over
 * separate frames.
 */
#include "session/UITitleControl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/Debug.h"
#include "framework/MainStateEvent.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UITitleControl);

UICmnEventMachine* UITitleControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

void UITitleControl::S_START(bool) { GoNextFrame(ST(S_HIDE)); }

void UITitleControl::S_HIDE(bool) {
    UIUtil::FadeHideImidiate();
    GoNextFrame(ST(S_LOAD));
}

void UITitleControl::S_LOAD(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_COPY));
}

void UITitleControl::S_COPY(bool) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without a panel nothing can be pressed; the screen still runs its course and ends.
    if (!m_panel)
        Debug::LogError(std::string("UI template ") + TEMPLATE_NAME + " has no node Panel, or there is no UI canvas");
    GoNextFrame(ST(S_SETEVENT));
}

void UITitleControl::S_SETEVENT(bool) {
    if (engine::Node* panel = m_panel.get())
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true))
            UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::NONE);
    GoNextFrame(ST(S_FADEIN));
}

void UITitleControl::S_FADEIN(bool) {
    UIUtil::FadeIn();
    GoNextFrame(ST(S_PLAY_BGM));
}

void UITitleControl::S_PLAY_BGM(bool) {
    SoundManager::PlayBGM(SoundManager::BGM_KIND::TITLE, true, BGM_VOLUME);
    GoNextFrame(ST(S_WAIT_INPUT));
}

void UITitleControl::S_WAIT_INPUT(bool) {
    MainStateEvent* e = UIUtil::GetStateEvent(this);
    if (!e) return;
    // Any event is accepted, whatever its name. The press sound is played here because the buttons
    // were wired with SE_KIND::NONE.
    G::title_result = e->name;
    SoundManager::PlaySE(SoundManager::SE_KIND::ENTER_L, 1.0f);
    SoundManager::FadeStopBGM();
    GoNextFrame(ST(S_FADEOUT));
}

void UITitleControl::S_FADEOUT(bool bFirst) {
    // The fade is started once; later runs only poll the alpha.
    if (bFirst) UIUtil::FadeOut();
    // The UI layer is gone once its alpha is down to 0 (at once without a manager).
    if (UIManager::V && UIManager::V->alpha() > 0.0f) return;
    GoNextFrame(ST(S_CLEAR));
}

void UITitleControl::S_CLEAR(bool) {
    // Everything under the canvas goes, not just m_panel. Counting down keeps the remaining
    // indexes valid even if a destroyed child leaves the list at once: with 3 children the order
    // is 2, 1, 0.
    if (UICmnEventMachine* host = m_uiCEM())
        if (engine::Canvas* canvas = host->m_canvas())
            for (int i = canvas->node()->childCount() - 1; i >= 0; --i)
                engine::Node::Destroy(canvas->node()->GetChild(i));
    GoNextFrame(ST(S_END));
}

void UITitleControl::S_END(bool) {}

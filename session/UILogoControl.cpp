#include "session/UILogoControl.h"

#include "engine/ui/Canvas.h"
#include "framework/BG.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UILogoControl);

UICmnEventMachine* UILogoControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

void UILogoControl::S_START(bool) { GoNextFrame(ST(S_0003)); }

void UILogoControl::S_0003(bool) {
    BG::SetColor(engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    UIUtil::FadeHideImidiate();
    // The start-up's white cover lies over every screen; white ground and a hidden UI layer look
    // the same, so it goes at once and the logo fades in over the ground.
    Fade::Show();
    GoNextFrame(ST(S_0001));
}

void UILogoControl::S_0001(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_0002));
}

void UILogoControl::S_0002(bool) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    // Without its picture the logo still takes its time, so the start-up keeps its rhythm.
    if (!tpl || !canvas || !UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node()))
        Debug::LogError(std::string("UI template ") + TEMPLATE_NAME + " has no node Panel, or there is no UI canvas");
    GoNextFrame(ST(S_0004));
}

void UILogoControl::S_0004(bool) {
    UIUtil::FadeIn();
    GoNextFrame(ST(S_0005));
}

void UILogoControl::S_0005(bool bFirst) {
    if (bFirst) m_waitset = TimeUtil::WaitTime(SHOW_TIME);
    if (!m_waitset.IsDone()) return;
    GoNextFrame(ST(S_0006));
}

void UILogoControl::S_0006(bool bFirst) {
    if (bFirst) {
        UIUtil::FadeOut(0.2f);
        m_waitset = TimeUtil::WaitTime(FADE_OUT_WAIT);
    }
    if (!m_waitset.IsDone()) return;
    GoNextFrame(ST(S_0007));
}

void UILogoControl::S_0007(bool) {
    if (UICmnEventMachine* host = m_uiCEM())
        if (engine::Canvas* canvas = host->m_canvas())
            for (int i = canvas->node()->childCount() - 1; i >= 0; --i) engine::Node::Destroy(canvas->node()->GetChild(i));
    GoNextFrame(ST(S_END));
}

void UILogoControl::S_END(bool) {}

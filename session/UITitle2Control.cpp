/*
 * Runs the title screen as a state machine that builds its panel once and then loops. Creation
 * reuses an existing panel or clones one from the template through the parent machine, wires the
 * buttons, reports that it is done and hides. From then on S_0007 waits for m_kickcb, and each
 * kick runs one round: show, set the deadline, uncover, wait for a press, cover, hide and call
 * back. The result travels through G::title_result, which is written before the callback runs.
 */
#include "session/UITitle2Control.h"

#include <stdexcept>

#include "data/Lang.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/MainStateEvent.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIMainControl.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UITitle2Control);

namespace {

constexpr const char* kLogo = "Image_TitleLogo";
constexpr const char* kStart = "Button_Start";
constexpr const char* kOption = "Button_TitleOption";
constexpr const char* kBackup = "Button_TitleBackup";

double Now() { return engine::Engine::Current().time(); }

}  // namespace

std::string UITitle2Control::TitleSprite(Lang l) {
    switch (l) {
        case Lang::ENG: return "title_logo_eng";
        case Lang::SC: return "title_logo_sc";
        case Lang::TC: return "title_logo_tc";
        case Lang::K: return "title_logo_k";
        default: return "title_logo_jp";
    }
}

// The cast is unchecked, so a parent has to be a UICmnEventMachine; without a parent the result is
// null, which the callers test for.
UICmnEventMachine* UITitle2Control::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

bool UITitle2Control::SetField(const std::string& field_name, const std::any& val) {
    // The std::any must hold exactly std::function<void()>; a bare lambda has another type and is
    // refused, leaving the field as it was.
    if (field_name != "m_kickcb" || val.type() != typeid(std::function<void()>)) return false;
    m_kickcb = std::any_cast<std::function<void()>>(val);
    return true;
}

void UITitle2Control::SetActive(const char* name, bool on, bool required) {
    engine::Node* panel = m_panel.get();
    engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
    if (!n) {
        if (required) throw std::runtime_error(SHOW_BTN_ERROR);
        return;
    }
    n->SetActive(on);
}

void UITitle2Control::show(bool b) {
    if (engine::Node* panel = m_panel.get()) panel->SetActive(b);
    SetActive(kBackup, false, false);
    SetActive(kOption, false, false);
    SetActive(kStart, false, false);
    if (G::pp()->endts() != DateTime::MinValue()) SetActive(kStart, true, false);
}

void UITitle2Control::show_btn(bool b) {
    SetActive(kStart, b, true);
    SetActive(kOption, b, true);
}

void UITitle2Control::set_title() {
    if (!UIUtil::FindAndSetSprite(m_panel.get(), kLogo, TitleSprite(G::language()))) Debug::LogError(SET_TITLE_ERROR);
}

void UITitle2Control::change_title() {
    engine::Node* panel = m_panel.get();
    engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, kLogo) : nullptr;
    engine::Image* image = n ? n->GetComponent<engine::Image>() : nullptr;
    engine::SpriteRef sprite = UISpriteManager::V ? UISpriteManager::V->GetSprite(TitleSprite(G::language())) : nullptr;
    if (image && sprite) image->sprite = sprite;
}

void UITitle2Control::S_START(bool) { GoNow(ST(S_0008)); }

void UITitle2Control::S_0008(bool) {
    // A kick written before this state runs is dropped; one written later during creation is kept
    // until S_0007.
    m_kickcb = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

void UITitle2Control::S_CHECK_EXIST(bool) {
    m_panel = UIUtil::checkUIPanel(TEMPLATE_NAME);
    GoNow(m_panel ? ST(S_0005) : ST(S_0002));
}

void UITitle2Control::S_0002(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_0003));
}

void UITitle2Control::S_0003(bool bFirst) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without the template's panel there is nothing to show, and no later state may run.
    if (!m_panel) {
        // Without a transition this state runs again and retries the clone; bFirst keeps the error
        // to one line in the log.
        if (bFirst) Debug::LogError(std::string("UI template ") + TEMPLATE_NAME + " has no node Panel, or there is no UI canvas");
        return;
    }
    GoNow(ST(S_0005));
}

void UITitle2Control::S_0005(bool) {
    for (engine::Button* b : m_panel->GetComponentsInChildren<engine::Button>(true)) {
        // Button_TitleOption contains Option and gets the ENTER_S sound, while Button_Start gets
        // ENTER_L.
        const bool option = b->node()->name().find("Option") != std::string::npos;
        UGuiUtil::SetEvent(b, this, option ? SoundManager::SE_KIND::ENTER_S : SoundManager::SE_KIND::ENTER_L);
    }
    UIMainControl::panel_list.emplace_back(m_panel.get());
    GoNow(ST(S_SET_TITLE));
}

void UITitle2Control::S_SET_TITLE(bool) {
    set_title();
    GoNextFrame(ST(S_CREATE_DONE));
}

void UITitle2Control::S_CREATE_DONE(bool) {
    // Runs a frame before S_HIDE1, so the panel has not been hidden by this machine yet when the
    // host is told.
    if (UICmnEventMachine* host = m_uiCEM(); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UITitle2Control::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_0007));
}

void UITitle2Control::S_0007(bool) {
    if (!m_kickcb) return;
    GoNow(ST(S_SHOW));
}

void UITitle2Control::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_SET_TIMELIMIT));
}

void UITitle2Control::S_SET_TIMELIMIT(bool) {
    // The deadline is an absolute engine time: at time 100 with a skip time of 30 it is 130. It is
    // taken before the fade starts, so the fade counts toward the wait.
    m_timelimit = static_cast<float>(Now()) + G::skip_title_time;
    GoNextFrame(ST(S_0004));
}

void UITitle2Control::S_0004(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_0006));
}

void UITitle2Control::S_0006(bool bFirst) {
    if (bFirst) {
        // Clears the last round's answer, so the result stays empty until this round's press
        // arrives.
        G::title_result.reset();
        SoundManager::PlayBGM(SoundManager::BGM_KIND::MAIN, true, 0.5f);
    }
    if (MainStateEvent* e = UIUtil::GetStateEvent(this)) {
        G::title_result = e->name;
        GoNextFrame(ST(S_0009));
        return;
    }
    // The pushed press needs a frame to come back; until then it is pushed again every frame.
    if (Now() > m_timelimit) UIUtil::PushEvent_BUTTON(this, kStart, std::nullopt);
}

void UITitle2Control::S_0009(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;
    GoNextFrame(ST(S_HIDE2));
}

void UITitle2Control::S_HIDE2(bool) {
    show(false);
    GoNextFrame(ST(S_0010));
}

void UITitle2Control::S_0010(bool) {
    auto cb = std::move(m_kickcb);
    // A moved-from function is in an unspecified state, so it is cleared explicitly, and before
    // the call: a callback that sets m_kickcb again thereby starts another round instead of having
    // its kick wiped.
    m_kickcb = nullptr;
    if (cb) cb();
    GoNextFrame(ST(S_0007));
}

void UITitle2Control::S_END(bool) {}

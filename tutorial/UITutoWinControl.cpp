/*
 * Drives one window through a state machine in which each state does a small step and names the
 * next with GoNow or GoNextFrame. The setup states find a ready-made panel or clone one, wire its
 * buttons and hide it. After that the machine circles: it waits for m_kickcb, sets the captions,
 * shows the panel, waits for a button event, hides the panel and calls back. The states share
 * m_panel, which must be set before S_SETEVENT runs, and m_evt, which carries the pressed button
 * to the callback.
 */
#include "tutorial/UITutoWinControl.h"

#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/Debug.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "session/UIMainControl.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UITutoWinControl);

UITutoWinControl::~UITutoWinControl() {
    // A newer instance may have taken V over in S_INIT, so only the current holder clears it.
    if (V == this) V = nullptr;
}

UICmnEventMachine* UITutoWinControl::m_uiCEM() const { return static_cast<UICmnEventMachine*>(m_parent); }

void UITutoWinControl::show(bool b) {
    if (engine::Node* panel = m_panel.get()) panel->SetActive(b);
}

// The block binds to the panel on the first successful call; while there is no panel the lines are
// dropped, not kept for later.
void UITutoWinControl::TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) {
    if (!m_Text_WarningWindow && m_panel) m_Text_WarningWindow.emplace(m_panel.get());
    if (m_Text_WarningWindow) m_Text_WarningWindow->SetText(td);
}

void UITutoWinControl::S_START(bool) { GoNow(ST(S_INIT)); }

void UITutoWinControl::S_INIT(bool) {
    V = this;
    // A callback assigned before this state is lost; one assigned later stays until S_WAIT_KICK
    // sees it.
    m_kickcb = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

void UITutoWinControl::S_CHECK_EXIST(bool) {
    m_panel = UIUtil::checkUIPanel(TEMPLATE_NAME);
    GoNow(m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}

void UITutoWinControl::S_LOAD(bool) {
    if (UICmnEventMachine* host = m_uiCEM()) host->m_template = UIUtil::GetCanvasInPrefab(TEMPLATE_NAME);
    GoNextFrame(ST(S_COPY));
}

void UITutoWinControl::S_COPY(bool bFirst) {
    UICmnEventMachine* host = m_uiCEM();
    engine::Canvas* tpl = host ? host->m_template.get() : nullptr;
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    if (tpl && canvas) m_panel = UGuiUtil::FindAndClone(tpl->node(), "Panel", canvas->node());
    // Without the template's panel there is nothing to show, and no later state may run.
    if (!m_panel) {
        // Logged on the first pass only; a later pass of this state tries the copy again without
        // repeating the message.
        if (bFirst) Debug::LogError(std::string("Unexpected! {1545AC38-93E8-4AD2-9A3F-73768AE01928} ") + TEMPLATE_NAME);
        return;
    }
    GoNextFrame(ST(S_SETEVENT));
}

void UITutoWinControl::S_SETEVENT(bool) {
    for (engine::Button* b : m_panel->GetComponentsInChildren<engine::Button>(true)) {
        const bool exit = b->node()->name().find("Exit") != std::string::npos;
        UGuiUtil::SetEvent(b, this, exit ? SoundManager::SE_KIND::CANCEL : SoundManager::SE_KIND::ENTER_S);
    }
    UIMainControl::panel_list.emplace_back(m_panel.get());
    GoNow(ST(S_CREATE_DONE));
}

void UITutoWinControl::S_CREATE_DONE(bool) {
    if (UICmnEventMachine* host = m_uiCEM(); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UITutoWinControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UITutoWinControl::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;  // nothing to do yet
    GoNextFrame(ST(S_SET_TEXT));
}

void UITutoWinControl::S_SET_TEXT(bool) {
    // The captions are fetched anew for each kick and set while the panel is still hidden.
    UGuiUtil::SetText(m_panel.get(), TP::Get(TID::g_yes), std::string("Text_YES"));
    UGuiUtil::SetText(m_panel.get(), TP::Get(TID::g_no), std::string("Text_NO"));
    GoNextFrame(ST(S_SHOW));
}

void UITutoWinControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UITutoWinControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt = nullptr;
    auto evt = std::dynamic_pointer_cast<MainStateEvent>(GetEventManager() ? GetEventManager()->CUR : nullptr);
    if (!evt) return;  // nothing to do yet
    // Sharing ownership keeps the event alive for S_HIDE_CB even after CUR has moved on.
    m_evt = evt;
    Debug::Log(m_evt->name);
    GoNow(ST(S_HIDE_CB));
}

void UITutoWinControl::S_HIDE_CB(bool) {
    show(false);
    // Cleared after the call: a kick written from inside the callback is lost.
    if (m_kickcb) m_kickcb(m_evt ? m_evt->name : std::string());
    m_kickcb = nullptr;
    GoNextFrame(ST(S_WAIT_KICK));
}

void UITutoWinControl::S_END(bool) {}

/*
 * Plays a short run of text pages with the home view hidden, then stores the new stage and reports
 * back to the opener. Each state does one step and names its successor; the states that wait for a
 * callback, a fade or a press return without naming one and are called again. m_pages holds the
 * position, which m_msg_id and bEndText follow at each page turn. The record is saved before the
 * callback runs, so the caller finds the new stage in place.
 */
#include "family/UIGrowthControl.h"

#include "framework/Fade.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/FirebaseAnalytics.h"

void UIGrowthControl::growth_record() {
    PP& pp = *G::pp();
    pp.set_cur_koham_form(KohamForm::child);
    pp.set_cur_koham_childdate(GameTime::now());
    G::set_kohamu_event_status(true);
    SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
    PlayerPrefsUtil::Save();
}

// Reads the number back after Go instead of keeping n, so m_msg_id and the text agree with the
// page the run really stands on.
void UIGrowthControl::SetPage(int n) {
    m_pages.Go(n);
    m_msg_id = m_pages.Page();
    UIUtil::FindAndSetText(m_panel.get(), TEXT_PAGE, m_pages.Text());
}

// ---- Waiting.

void UIGrowthControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_WAIT_KICK1));
}

void UIGrowthControl::S_WAIT_KICK1(bool) {
    if (!m_kickcb) return;  // not opened yet
    GoNextFrame(ST(S_FADEOUT));
}

// ---- Opening.

void UIGrowthControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    Fade3D::Show();
    GoNextFrame(ST(S_HOME_OFF));
}

void UIGrowthControl::S_HOME_OFF(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_SHOW_BUTTON1));
}

void UIGrowthControl::S_SHOW_BUTTON1(bool) {
    for (const char* name : {IMAGE_WINDOW, IMAGE_WHITE}) UIWindowParts::ShowNode(m_panel.get(), name, true);
    GoNextFrame(ST(S_SHOW));
}

void UIGrowthControl::S_SHOW(bool) {
    // The panel comes on while the fade still covers it; the next state writes the first page
    // before S_FADEIN uncovers the view.
    show(true);
    GoNextFrame(ST(S_SET_FIRST_TEST));
}

void UIGrowthControl::S_SET_FIRST_TEST(bool) {
    // A second growth in one run (a later child fed the growth item) starts before its last page.
    m_pages.Restart();
    bEndText = false;
    SetPage(1);
    GoNextFrame(ST(S_FADEIN));
}

void UIGrowthControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Paging.

void UIGrowthControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    EventManager* q = GetEventManager();
    auto ev = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    if (!ev || ev->name != BUTTON_NEXT) return;  // no page turn yet
    m_evt = ev;
    GoNow(ST(S_NEXT_TEXT));
}

void UIGrowthControl::S_NEXT_TEXT(bool) {
    m_pages.Next();
    // Taken before SetPage, which moves the run again through Go. With two pages, the first press
    // shows page 2 and the second ends the run.
    bEndText = m_pages.Ended();
    SetPage(m_pages.Page());
    GoNextFrame(bEndText ? ST(S_FADEIN1) : ST(S_WAIT_EVENT));
}

// ---- Closing.

void UIGrowthControl::S_FADEIN1(bool bFirst) {
    // Despite the state's name this covers the view, so the panel goes off and home returns
    // unseen.
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_PANEL_OFF));
}

void UIGrowthControl::S_PANEL_OFF(bool) {
    show(false);
    UIUtil::HomeShow(true);
    GoNextFrame(ST(S_ANALYTICS));
}

void UIGrowthControl::S_ANALYTICS(bool) {
    FirebaseAnalytics::CustomEvent(ANALYTICS_EVENT);
    GoNextFrame(ST(S_GROWTH_RECORD));
}

void UIGrowthControl::S_GROWTH_RECORD(bool) {
    growth_record();
    GoNextFrame(ST(S_HIDE_CB));
}

void UIGrowthControl::S_HIDE_CB(bool) {
    show(false);
    CallKick();
    GoNextFrame(ST(S_WAIT_KICK1));
}

HAM_REGISTER_MACHINE(UIGrowthControl);

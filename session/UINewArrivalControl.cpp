/*
 * Drives the arrival window as a chain of states that hand over with GoNextFrame or GoNow. An
 * opening covers the screen, hides the home UI, fills the panel and uncovers it; S_WAIT_EVENT then
 * loops through the next and back states until next is pressed on the last page, and the closing
 * states undo the opening behind a second cover. Page texts and the count are looked up by names
 * built from m_req_rgroup, so that field has to stay unchanged while the window is open.
 */
#include "session/UINewArrivalControl.h"

#include <climits>

#include "data/TP.h"
#include "framework/Fade.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

std::string UINewArrivalControl::TextOf(const std::string& name) {
    const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), name);
    return TP::Get(id ? static_cast<TID>(*id) : TID::none);
}

std::string UINewArrivalControl::GroupKey(GAD::RGroup group) { return "na_" + EnumUtil::ToString(group) + "_released_msg"; }

int UINewArrivalControl::PageCount(GAD::RGroup group) {
    const auto n = ParseUtil::TryParseInteger(TextOf(GroupKey(group) + "_num"));
    // A count of 0 or less passes this range check; SetPage then falls back to page 1, and the
    // first next press closes the window.
    return n && *n >= INT_MIN && *n <= INT_MAX ? static_cast<int>(*n) : DEFAULT_PAGES;
}

void UINewArrivalControl::SetPage(int k) {
    if (k < 1 || k > PageCount(m_req_rgroup)) k = m_msg_id = 1;
    UIUtil::FindAndSetText(m_panel.get(), TEXT_PAGE, TextOf(GroupKey(m_req_rgroup) + std::to_string(k)));
}

void UINewArrivalControl::ShowButtons(bool b) {
    for (const char* name : {BUTTON_NEXT, BUTTON_BACK}) UIWindowParts::ShowNode(m_panel.get(), name, b);
}

// ---- Opening.

void UINewArrivalControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    Fade3D::Show();
    GoNextFrame(ST(S_HOME_OFF));
}

void UINewArrivalControl::S_HOME_OFF(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_SHOW_BUTTON1));
}

void UINewArrivalControl::S_SHOW_BUTTON1(bool) {
    ShowButtons(true);
    GoNextFrame(ST(S_SHOW));
}

void UINewArrivalControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_SET_FIRST_TEST));
}

void UINewArrivalControl::S_SET_FIRST_TEST(bool) {
    UIUtil::FindAndSetText(m_panel.get(), TEXT_TITLE, TP::Get(TID::na_title));
    m_msg_id = 1;
    bEndText = false;  // an opening starts before its last page
    SetPage(m_msg_id);
    GoNextFrame(ST(S_FADEIN));
}

void UINewArrivalControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Paging.

void UINewArrivalControl::S_WAIT_EVENT(bool) {
    EventManager* q = GetEventManager();
    // Events of another type cast to null and other names match neither branch, so the state just
    // keeps waiting.
    auto ev = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    if (!ev) return;  // no press yet
    if (ev->name == BUTTON_NEXT) {
        m_evt = ev;
        GoNow(ST(S_NEXT_TEXT));
    } else if (ev->name == BUTTON_BACK) {
        m_evt = ev;
        GoNow(ST(S_BACK_TEXT));
    }
}

void UINewArrivalControl::S_NEXT_TEXT(bool) {
    const int pages = PageCount(m_req_rgroup);
    // The test uses the page before the step: with 2 pages, next on page 1 gives 1 >= 2, false,
    // and moves to page 2; next on page 2 gives true, stays there and closes.
    bEndText = m_msg_id >= pages;
    if (m_msg_id < pages) ++m_msg_id;
    SetPage(m_msg_id);
    GoNextFrame(bEndText ? ST(S_HIDE_BUTTON) : ST(S_WAIT_EVENT));
}

void UINewArrivalControl::S_BACK_TEXT(bool) {
    m_msg_id = m_msg_id > 1 ? m_msg_id - 1 : 1;
    SetPage(m_msg_id);
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Closing.

void UINewArrivalControl::S_HIDE_BUTTON(bool) {
    ShowButtons(false);
    GoNextFrame(ST(S_FADEOUT1));
}

void UINewArrivalControl::S_FADEOUT1(bool bFirst) {
    if (bFirst) {
        Fade::FadeOut();
        Fade3D::FadeOut();
    }
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_PANEL_OFF));
}

void UINewArrivalControl::S_PANEL_OFF(bool) {
    // Panel and home UI are swapped while the screen is covered, so the change is not seen.
    show(false);
    UIUtil::HomeShow(true);
    GoNextFrame(ST(S_FADEIN1));
}

void UINewArrivalControl::S_FADEIN1(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

HAM_REGISTER_MACHINE(UINewArrivalControl);

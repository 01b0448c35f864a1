#pragma once
// The pages that greet a newly reached relation group: a title and a few text pages of what the
// group brings, paged with next and back. The away-time calculation opens them once per group.
//
// A window of the shared chain (UIWindowMachine): created once at start-up, it waits; writing
// m_req_rgroup and then m_kickcb opens the group's pages at page 1, and the callback gets the
// name of the last button pressed ("Button_ArrivalTextNext"). The 3D overlay stays covered when
// the screen returns: the caller uncovers it.
//
//   screen->m_req_rgroup = GAD::RGroup::group_04;
//   screen->m_kickcb = [this](const std::string&) { m_new_arrival_done = true; };
#include <string>

#include "data/GAD.h"
#include "framework/UIWindowMachine.h"

class UINewArrivalControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UINewArrivalControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE = "arrivalUI";
    static constexpr const char* TEXT_TITLE = "Text_ArrivalWindow";
    static constexpr const char* TEXT_PAGE = "Text_ArrivalRepletion";
    static constexpr const char* BUTTON_NEXT = "Button_ArrivalTextNext";
    static constexpr const char* BUTTON_BACK = "Button_ArrivalTextBack";
    // Pages of a group whose count does not read.
    static constexpr int DEFAULT_PAGES = 2;

    // The group whose pages are shown; written before m_kickcb.
    GAD::RGroup m_req_rgroup = GAD::RGroup::none;
    // The current page, 1-based; 1 at creation and at every opening.
    int m_msg_id = 1;
    // "next" was pressed on the last page.
    bool bEndText = false;

    // The text of the named identifier; TID none's text for a name that is none.
    static std::string TextOf(const std::string& name);
    // The page count of the group: "na_" + group + "_released_msg_num" read as a whole number,
    // DEFAULT_PAGES when it does not read.
    static int PageCount(GAD::RGroup group);
    // Writes page k of the requested group; page 1 (and m_msg_id 1) when k is no page.
    void SetPage(int k);

    void S_FADEOUT(bool);
    void S_HOME_OFF(bool);
    void S_SHOW_BUTTON1(bool);
    void S_SHOW(bool) override;
    void S_SET_FIRST_TEST(bool);
    void S_FADEIN(bool);
    void S_WAIT_EVENT(bool) override;
    void S_NEXT_TEXT(bool);
    void S_BACK_TEXT(bool);
    void S_HIDE_BUTTON(bool);
    void S_FADEOUT1(bool);
    void S_PANEL_OFF(bool);
    void S_FADEIN1(bool);

protected:
    const char* TemplateName() const override { return TEMPLATE; }
    State AfterKick() override { return ST(S_FADEOUT); }

private:
    void ShowButtons(bool b);
    static std::string GroupKey(GAD::RGroup group);
};

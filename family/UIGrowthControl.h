#pragma once
// The growth screen: the baby has grown into a child. A few text pages on white ("ev_growth_1"
// ... as many as "ev_growth_num" says, 2 when it does not read), turned by "Button_TapTranslate";
// the press on the last page ends the run, which records the child stage and saves.
//
// A window of the shared chain (UIWindowMachine) with the template "birthUI2": created once at
// start-up, it waits in S_WAIT_KICK1; the away-time calculation opens it by assigning m_kickcb.
// The callback comes once, with the name of the last press, while "Fade" still covers the view
// (the caller rebuilds the hamster as a child under it).
//
//   S_WAIT_KICK1 > S_FADEOUT > S_HOME_OFF > S_SHOW_BUTTON1 > S_SHOW > S_SET_FIRST_TEST > S_FADEIN
//   > S_WAIT_EVENT <> S_NEXT_TEXT > S_FADEIN1 > S_PANEL_OFF > S_ANALYTICS > S_GROWTH_RECORD
//   > S_HIDE_CB > S_WAIT_KICK1
#include "framework/TextPageRun.h"
#include "framework/UIWindowMachine.h"

class UIGrowthControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIGrowthControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE = "birthUI2";
    static constexpr const char* IMAGE_WINDOW = "Image_BirthRepletion";
    static constexpr const char* IMAGE_WHITE = "Image_WhiteBG";
    static constexpr const char* TEXT_PAGE = "Text_BirthRepletion";
    static constexpr const char* BUTTON_NEXT = "Button_TapTranslate";
    static constexpr const char* PAGES = "ev_growth";
    // Pages when the count does not read.
    static constexpr int DEFAULT_PAGES = 2;
    static constexpr const char* ANALYTICS_EVENT = "childevent_1";

    // The current page, from 1.
    int m_msg_id = 1;
    // Next was pressed on the last page.
    bool bEndText = false;

    // The child stage begins now: form child, child date now, growth status done, the time-stop
    // days of the baby stage dropped, then one save.
    static void growth_record();

    void S_HIDE1(bool) override;
    void S_WAIT_KICK1(bool);
    void S_FADEOUT(bool);
    void S_HOME_OFF(bool);
    void S_SHOW_BUTTON1(bool);
    void S_SHOW(bool) override;
    void S_SET_FIRST_TEST(bool);
    void S_FADEIN(bool);
    void S_WAIT_EVENT(bool) override;
    void S_NEXT_TEXT(bool);
    void S_FADEIN1(bool);
    void S_PANEL_OFF(bool);
    void S_ANALYTICS(bool);
    void S_GROWTH_RECORD(bool);
    void S_HIDE_CB(bool) override;

protected:
    const char* TemplateName() const override { return TEMPLATE; }

private:
    // Writes page n (page 1, and m_msg_id 1, when n is no page).
    void SetPage(int n);

    TextPageRun m_pages{PAGES, DEFAULT_PAGES, TextPageRun::Missing::NoneText};
};

#pragma once
// The update notice: after an update (and on demand from home) the news of the release as text
// pages on a full-screen panel, paged with next and back, to the title music. At the end it
// offers to switch tips on when they are off, and runs the tutorial's sex choice for a hamster
// that has no sex yet. It also holds two one-time gifts that no flow starts.
//
// A window of the shared chain (UIWindowMachine): created once at start-up, it reads the page
// count and waits; assigning m_kickcb opens the pages, and the callback gets the name of the
// last button pressed ("Button_UpdateTextNext").
//
//   screen->m_kickcb = [this](const std::string&) { m_updateshow_done = true; };
#include <functional>
#include <optional>
#include <string>

#include "framework/UIWindowMachine.h"

class UIUpdateShowControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIUpdateShowControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE = "updateUI";
    static constexpr const char* TEXT_PAGE = "Text_UpdateRepletion";
    static constexpr const char* BUTTON_NEXT = "Button_UpdateTextNext";
    static constexpr const char* BUTTON_BACK = "Button_UpdateTextBack";
    // Logged when the page count does not read as a whole number above 0.
    static constexpr const char* BAD_COUNT_LOG = "{ACFC0F39-2422-403B-814F-6E5CE11C48A7}";
    // Fade times of the pages, in seconds.
    static constexpr float FADEIN_PAGES = 3.0f;
    static constexpr float FADEOUT_PAGES = 2.0f;
    static constexpr float BGM_VOLUME = 0.5f;
    // The gifts: tickets of the anniversary, coins and ad-free days of the apology.
    static constexpr int ANIV_TICKETS = 20;
    static constexpr int APOLOGY_COINS = 5000;
    static constexpr double APOLOGY_ADFREE_DAYS = 2.0;

    // Number of pages, read once at creation.
    int m_num_of_contents = 1;
    // The current page, 1-based.
    int m_cur = 1;
    // "next" was pressed on the last page.
    bool m_bSaturation = false;
    // The sex choice called back.
    bool m_S_OPEN_SEX_DEFINITION = false;
    // The tips offer's answer (true: the NO button); none while it waits.
    std::optional<bool> m_S_TIPS_ON;
    // The gift routines finished.
    bool m_bAnivDone = false;
    bool m_bV503apologizeDone = false;

    // The page count the text gives; 1 (with the log line) when it is no whole number above 0.
    static int ReadPageCount(const std::string& text);
    // Writes page i's text ("update_cont_" + i; page 1's when that name has no text).
    void SetPage(int i);

    // The gifts, each a routine on the shared routine host, stepped once per frame.
    void give_ticket_for_oneyearaniv_start();
    bool give_ticket_for_oneyearaniv_done() const { return m_bAnivDone; }
    void give_v503apologize_start();
    bool give_v503apologize_done() const { return m_bV503apologizeDone; }

    void S_HIDE1(bool) override;
    void S_MSGINIT(bool);
    void S_FADEOUT(bool);
    void S_HOME_OFF(bool);
    void S_SET_TEXT(bool);
    void S_SHOW_BUTTON1(bool);
    void S_SHOW(bool) override;
    void S_BGM_TUTO(bool);
    void S_FADEIN(bool);
    void S_WAIT_EVENT(bool) override;
    void S_TEXT_NEXT(bool);
    void S_TEXT_BACK(bool);
    void S_HIDE_BUTTON1(bool);
    void S_FADEOUT1(bool);
    void S_PANEL_OFF1(bool);
    void S_CHECK_SEXINPUT(bool);
    void S_HOME_ON(bool);
    void S_FADEIN1(bool);
    void S_TIPS_ON(bool);
    void S_OPEN_SEX_DEFINITION(bool);
    void S_DESTROY_HAMSTEROBJ(bool);
    void S_SETBGM1(bool);

protected:
    const char* TemplateName() const override { return TEMPLATE; }
    State AfterKick() override { return ST(S_FADEOUT); }

private:
    void ShowButtons(bool b);
};

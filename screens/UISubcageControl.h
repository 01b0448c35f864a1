#pragma once
// The sub-cage screen: every kept hamster of the roster (G::sp) in its row, oldest first and the
// empty slots last, and the purchase of further sub-cages for coins. The adult ceremony opens it
// in explanation mode (m_bExp): the guide's pages come first, the list cannot be used and nothing
// can be bought.
//
// A window of the shared chain (UIWindowMachine) with the template "subCageUI": created once at
// start-up, it waits in S_WAIT_KICK; assigning m_kickcb (after m_bExp, for the ceremony) opens
// it under the caller's cover, and the callback comes once, with the name of the closing event.
//
// Index of the branches (files: UISubcageControl.cpp opening, list and closing;
// UISubcageControlBuy.cpp the purchase; UISubcageControlTransfer.cpp the kept hamster's window):
//   opening   S_WAIT_KICK > S_SETUPITEMS > S_SETBG > S_SHOW > S_FADEIN > S_CHECK_EXPLAINFLG
//             > S_SHOWTIPS > S_0004 > S_WAIT_EVENT
//   pages     S_CHECK_EXPLAINFLG > S_NEED_SUBCAGEEXP2 > S_NEED_SUBCAGEEXP1 <> S_NEED_SUBCAGEEXP3 /
//             S_NEED_SUBCAGEEXP4 > S_SUCAGEEXP_HIDE > S_0004
//   rows      S_WAIT_EVENT > S_CHECK_BUTTON > S_WARNING_MSG > S_WAIT_EVENT (blank); an occupied
//             row > S_CHECK_NET (> S_NET_NG) > S_SELECT > S_WAIT_EVENT1 > S_SELECT_CLOSE1 > S_WAIT_EVENT
//   move      S_WAIT_EVENT1 > S_SELECT_CLOSE6 > S_CHECK_BYOKI (> S_WAIT3 > S_MSG3) > S_CHECK_KOHAM
//             (> S_WAIT1 > S_MSG) > S_TRANSTO_MAIN > S_SELECT_CLOSE > S_FADEOUT1 > S_REQ_INTER > S_HIDE_CB
//   pass      S_WAIT_EVENT1 > S_SELECT_CLOSE3 > S_CHECK_BYOKI1 (> S_WAIT4 > S_MSG4) > S_ASK1 > S_ASK
//             > S_SELECT_CLOSE2 > S_WAIT > S_SELECT_CLOSE4 > S_PASSTO_NEWOWNER > S_WAIT2 > S_SHOW_MSG1
//             > S_FADEOUT2 > S_HIDE2 > S_FADEIN3 > S_REQ_INTER > S_HIDE_CB
//   buying    S_WAIT_EVENT > S_CHECK_NET1 (> S_NET_NG) > S_SELECT_CLOSE7 > S_CHECK_LIMIT (> S_MSG2)
//             > S_CHECK_NOVICE_OP (> S_WANING) > S_BUY > S_CHECKCOIN (> S_MSG1) > S_CONFIRM
//             > S_ADD_SUBCAGE > S_BOUGHTIT > S_SETUPITEMS
//   closing   S_WAIT_EVENT > S_FADEOUT > S_HIDE > S_FADEIN2 > S_HIDE_CB > S_WAIT_KICK
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "framework/TextPageRun.h"
#include "framework/UIWindowMachine.h"
#include "model/SP.h"

class UISubcageControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UISubcageControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE = "subCageUI";
    static constexpr const char* BUTTON_LISTITEM_PREFIX = "button_SubcageItem_";
    static constexpr const char* BUTTON_BLANK_PREFIX = "button_blank_";
    static constexpr const char* ROW_TEMPLATE = "Button_SubcageItem";
    static constexpr const char* BLANK_TEMPLATE = "Button_NotChildItem";
    static constexpr const char* SELECT_WINDOW = "Image_SubcageWindow";
    static constexpr const char* BUY_WINDOW = "Image_SubcageAddWindow";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";
    static constexpr const char* BUTTON_ADD = "Button_Add";
    static constexpr const char* BUTTON_YES = "Button_YES";
    static constexpr const char* BUTTON_WINDOW_EXIT = "Button_SubcageWindowExit";
    static constexpr const char* BUTTON_TRANSFER = "Button_TransferToMain";
    static constexpr const char* BUTTON_PASS = "Button_PassToNewOwner";
    static constexpr const char* SPRITE_HAMSTER = "subcage_bg";
    static constexpr const char* SPRITE_DJAN = "subcage_djan_bg";
    static constexpr const char* EXPLANATION_PAGES = "ev_subcageexp";
    // The roster never grows past this many slots.
    static constexpr int MAX_SLOTS = SP::kMaxSlots;

    // Explanation mode: set by the adult ceremony before the kick; cleared when the screen closes.
    bool m_bExp = false;
    // The row templates (occupied and empty slot) and their common parent, kept on the first build.
    engine::Ref<engine::Node> m_button_template;
    engine::Ref<engine::Node> m_blank_template;
    engine::Ref<engine::Node> m_button_parent;
    // The kept hamster's window and the slot-buying window.
    engine::Ref<engine::Node> m_select_win;
    engine::Ref<engine::Node> m_buy_win;
    // The slot opened in the kept hamster's window, and its index.
    SP::Item m_selected;
    int m_selected_index = -1;
    // The buying window's answer; empty while it is open.
    std::optional<bool> show_buywin_result;
    // The explanation page shown (from 0) and the number of pages.
    int m_subcageexp_index = 0;
    int m_subcageexp_max = 0;
    // The payment of the last pass to a new owner.
    int m_coin = 0;

    // Answers delivered to the state of that name: yes for YES, reachable, or next.
    std::optional<bool> m_S_ASK, m_S_ASK1, m_S_CHECK_NET, m_S_CHECK_NET1, m_S_CONFIRM, m_S_NEED_SUBCAGEEXP1, m_S_WANING;
    // Raised by the window or request opened in that state.
    bool m_S_BOUGHTIT = false, m_S_MSG = false, m_S_MSG1 = false, m_S_MSG2 = false, m_S_MSG3 = false, m_S_MSG4 = false,
         m_S_NET_NG = false, m_S_SHOW_MSG1 = false, m_S_SHOWTIPS = false, m_S_WARNING_MSG = false;
    // Engine time at which the pause of that state ends.
    float m_S_WAIT = 0.0f, m_S_WAIT1 = 0.0f, m_S_WAIT2 = 0.0f, m_S_WAIT3 = 0.0f, m_S_WAIT4 = 0.0f,
          m_S_SELECT_CLOSE4 = 0.0f;

    // The price of one sub-cage: the cage row of item_cage_sub_coin, as an integer.
    static int Price();
    // The slot a row name stands for ("button_SubcageItem_3" is 3); none when the name has no
    // number behind a row prefix or names no slot of the roster.
    static std::optional<int> RowIndex(const std::string& rowName);

    // Builds the list over the sorted roster; bExp leaves the rows inert and the buy button hidden.
    void setup_items(bool bExp);
    // Buys one sub-cage: one more empty slot, the price taken, the store saved, the purchase
    // registered with the missions.
    void add_subcage();
    // Opens the kept hamster's window for the row of the event's name: keeps the slot, writes its
    // name and sex mark, shows the window and stops every animation under it.
    void selectwin_open();
    // The kept hamster into the main cage, the main hamster into its slot; the stage is told to
    // rebuild the hamster objects.
    void transfer_main();
    // The kept hamster to a new owner: 100 to 1,000 coins, the slot emptied, one save for both.
    void passto_newowner();

    // Opening.
    void S_SETUPITEMS(bool);
    void S_SETBG(bool);
    void S_SHOW(bool) override;
    void S_FADEIN(bool);
    void S_CHECK_EXPLAINFLG(bool);
    void S_SHOWTIPS(bool);
    void S_NEED_SUBCAGEEXP2(bool);
    void S_NEED_SUBCAGEEXP1(bool);
    void S_NEED_SUBCAGEEXP3(bool);
    void S_NEED_SUBCAGEEXP4(bool);
    void S_SUCAGEEXP_HIDE(bool);
    void S_0004(bool);
    // Waiting and the rows.
    void S_WAIT_EVENT(bool) override;
    void S_CHECK_BUTTON(bool);
    void S_WARNING_MSG(bool);
    // Buying.
    void S_CHECK_NET1(bool);
    void S_NET_NG(bool);
    void S_SELECT_CLOSE7(bool);
    void S_CHECK_LIMIT(bool);
    void S_MSG2(bool);
    void S_CHECK_NOVICE_OP(bool);
    void S_WANING(bool);
    void S_BUY(bool);
    void S_CHECKCOIN(bool);
    void S_MSG1(bool);
    void S_CONFIRM(bool);
    void S_ADD_SUBCAGE(bool);
    void S_BOUGHTIT(bool);
    // The kept hamster's window.
    void S_CHECK_NET(bool);
    void S_SELECT(bool);
    void S_WAIT_EVENT1(bool);
    void S_SELECT_CLOSE1(bool);
    void S_SELECT_CLOSE6(bool);
    void S_CHECK_BYOKI(bool);
    void S_CHECK_KOHAM(bool);
    void S_WAIT1(bool);
    void S_MSG(bool);
    void S_WAIT3(bool);
    void S_MSG3(bool);
    void S_TRANSTO_MAIN(bool);
    void S_SELECT_CLOSE(bool);
    void S_FADEOUT1(bool);
    void S_SELECT_CLOSE3(bool);
    void S_CHECK_BYOKI1(bool);
    void S_WAIT4(bool);
    void S_MSG4(bool);
    void S_ASK1(bool);
    void S_ASK(bool);
    void S_SELECT_CLOSE2(bool);
    void S_WAIT(bool);
    void S_SELECT_CLOSE4(bool);
    void S_PASSTO_NEWOWNER(bool);
    void S_WAIT2(bool);
    void S_SHOW_MSG1(bool);
    void S_FADEOUT2(bool);
    void S_HIDE2(bool);
    void S_FADEIN3(bool);
    void S_REQ_INTER(bool);
    // Creation: the panel's buttons without the row templates', so that copied rows start inert.
    void S_SETEVENT(bool) override;
    // Closing.
    void S_FADEOUT(bool);
    void S_HIDE(bool);
    void S_FADEIN2(bool);
    void S_HIDE_CB(bool) override;

protected:
    const char* TemplateName() const override { return TEMPLATE; }
    State AfterKick() override { return ST(S_SETUPITEMS); }

private:
    // A callback for a two-button window: the field gets true for YES (the right button).
    std::function<void(bool)> AnswerYes(std::optional<bool> UISubcageControl::*field);
    // A callback that stores its bool answer as it is (reachability, the balloon's next).
    std::function<void(bool)> AnswerAs(std::optional<bool> UISubcageControl::*field);
    // Opens the message window on the text; the flag rises when it is closed.
    void ShowMessage(const std::string& text, bool UISubcageControl::*flag);
    // The first event this frame exposes to the screen; null when none.
    std::shared_ptr<MainStateEvent> TakeEvent() const;
    // The buying window: waits for the screen's next event, hides the window and answers.
    static engine::Routine BuyWindowAnswer(engine::Ref<UISubcageControl> self);
    void FillBuyWindow();
    void ShowExplanationPage();
    // A pause: the end time is set on the first call; true once the engine time is past it.
    static bool Paused(bool bFirst, float& until, float seconds);
    void HideSelectWindow();
    // The rows of one build.
    void FindTemplates();
    void AddRow(int index, int size, bool bExp);
    void FillOccupiedRow(engine::Node* row, const SP::Item& item);
    // True while the list holds the template's node (inside a row template).
    bool InsideRowTemplate(const engine::Node* n) const;

    bool m_templates_found = false;
    TextPageRun m_explanation{EXPLANATION_PAGES, 0, TextPageRun::Missing::Name};
};

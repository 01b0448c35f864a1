// The purchase of a sub-cage, from "Button_Add" to the rebuilt list.
#include "data/GAD.h"
#include "data/TP.h"
#include "model/G.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UISubcageControl.h"
#include "stage/NetAppUtil.h"

// Makes the purchase without checking anything itself: room and coins must have been tested by
// S_CHECK_LIMIT and S_CHECKCOIN, and G::pp() must not be null.
void UISubcageControl::add_subcage() {
    SP& sp = G::sp();
    // The argument is the new total, not the number to add: a roster of 3 passes 4.
    sp.IncreaseCages(sp.Size() + 1);
    PP& pp = *G::pp();
    pp.set_coin(pp.coin() - Price());
    // One save after both changes, so the new slot and the lowered coins are stored together.
    PlayerPrefsUtil::Save();
    G::mission().Register_buy(GAD::ITID::item_cage_sub_coin);
}

void UISubcageControl::S_CHECK_NET1(bool bFirst) {
    if (bFirst) {
        // Cleared before the request, so that an answer given during the call itself is not lost.
        m_S_CHECK_NET1.reset();
        NetAppUtil::check_net_alive(AnswerAs(&UISubcageControl::m_S_CHECK_NET1));
    }
    if (!m_S_CHECK_NET1) return;  // the server is being asked
    GoNextFrame(*m_S_CHECK_NET1 ? ST(S_SELECT_CLOSE7) : ST(S_NET_NG));
}

void UISubcageControl::S_NET_NG(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get("qr_matcherr3"), &UISubcageControl::m_S_NET_NG);
    if (!m_S_NET_NG) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_SELECT_CLOSE7(bool) {
    if (engine::Node* w = m_select_win.get()) w->SetActive(false);
    GoNextFrame(ST(S_CHECK_LIMIT));
}

void UISubcageControl::S_CHECK_LIMIT(bool) {
    // One slot below the maximum still passes, and that purchase fills the roster to exactly
    // MAX_SLOTS.
    GoNextFrame(G::sp().Size() < MAX_SLOTS ? ST(S_CHECK_NOVICE_OP) : ST(S_MSG2));
}

void UISubcageControl::S_MSG2(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::subc_maxcagewarn), &UISubcageControl::m_S_MSG2);
    if (!m_S_MSG2) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_CHECK_NOVICE_OP(bool) {
    const SP& sp = G::sp();
    // Only a roster of a single, empty slot gets the extra question; with two slots, even both
    // empty, the purchase goes straight on.
    GoNextFrame(sp.Size() == 1 && sp.usingSize() == 0 ? ST(S_WANING) : ST(S_BUY));
}

void UISubcageControl::S_WANING(bool bFirst) {
    if (bFirst) {
        m_S_WANING.reset();
        UIUtil::Show2btnwin2(TP::Get("subc_youhaveempty"), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UISubcageControl::m_S_WANING));
    }
    if (!m_S_WANING) return;  // the question is open
    GoNextFrame(*m_S_WANING ? ST(S_BUY) : WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::FillBuyWindow() {
    engine::Node* panel = m_panel.get();
    UIUtil::FindAndSetText(panel, "Text_SubcageAdd", TP::Get(TID::subc_buywin));
    UIUtil::FindAndSetText(panel, "Text_Price", std::to_string(Price()));
    UIUtil::FindAndSetText(panel, "Text_YES", TP::Get(TID::g_yes));
    UIUtil::FindAndSetText(panel, "Text_NO", TP::Get(TID::g_no));
}

// Static and given a Ref by value: the coroutine keeps its own copy across frames and asks it for
// the screen after every wait, ending quietly when the screen is gone.
engine::Routine UISubcageControl::BuyWindowAnswer(engine::Ref<UISubcageControl> self) {
    for (;;) {
        // The wait stands before the first look at CUR, so no event is read in the frame that
        // opened the window.
        co_await engine::NextFrame{};
        UISubcageControl* s = self.get();
        if (!s) co_return;
        EventManager* q = s->GetEventManager();
        if (!q || !q->CUR) continue;  // the window waits for a press
        auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
        if (engine::Node* w = s->m_buy_win.get()) w->SetActive(false);
        // Any event ends the wait, but only "Button_YES" counts as a yes; another button or
        // another type of event is a no.
        s->show_buywin_result = ev && ev->name == BUTTON_YES;
        co_return;
    }
}

void UISubcageControl::S_BUY(bool bFirst) {
    if (bFirst) {
        show_buywin_result.reset();
        FillBuyWindow();
        if (engine::Node* w = m_buy_win.get()) w->SetActive(true);
        // The routine needs a component to run on: G::mono first, then the screen's own m_uiCEM.
        // With neither, no answer could ever come, so the state answers no itself and returns to
        // the list.
        engine::Component* host = G::mono.get();
        if (!host) host = m_uiCEM();
        if (host)
            host->StartRoutine(BuyWindowAnswer(engine::Ref<UISubcageControl>(this)));
        else
            show_buywin_result = false;
    }
    if (!show_buywin_result) return;  // the buying window is open
    GoNextFrame(*show_buywin_result ? ST(S_CHECKCOIN) : WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_CHECKCOIN(bool) {
    // Strictly below: a player with exactly the price cannot buy.
    GoNextFrame(Price() < G::pp()->coin() ? ST(S_CONFIRM) : ST(S_MSG1));
}

void UISubcageControl::S_MSG1(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::subc_shortcoin), &UISubcageControl::m_S_MSG1);
    if (!m_S_MSG1) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_CONFIRM(bool bFirst) {
    if (bFirst) {
        m_S_CONFIRM.reset();
        // The question shows what would remain: 1,200 coins at a price of 1,000 give "200".
        // S_CHECKCOIN let only larger sums through, so at least 1 is left.
        const std::string left = std::to_string(G::pp()->coin() - Price());
        UIUtil::Show2btnwin2(TP::Get(TID::subc_checkcointotal, {left}), std::nullopt, std::nullopt,
                             AnswerYes(&UISubcageControl::m_S_CONFIRM));
    }
    if (!m_S_CONFIRM) return;  // the question is open
    GoNextFrame(*m_S_CONFIRM ? ST(S_ADD_SUBCAGE) : WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_ADD_SUBCAGE(bool) {
    add_subcage();
    GoNextFrame(ST(S_BOUGHTIT));
}

void UISubcageControl::S_BOUGHTIT(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::subc_addone), &UISubcageControl::m_S_BOUGHTIT);
    if (!m_S_BOUGHTIT) return;  // the message is open
    // Returns to the start of the opening chain, not to the waiting state: the list is rebuilt
    // with the new slot, and the background, fade and tips states run again.
    GoNextFrame(ST(S_SETUPITEMS));
}

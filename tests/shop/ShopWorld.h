#pragma once
// The shop on the persistent UI with the common windows (message, two-button, warning), the
// fades and the message lists in English; a golden hamster in cage a with coins and tickets
// chosen per test. Helpers open the shop, press its buttons and answer its windows as a player
// does, and step the fake clock by seconds.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "framework/UIWarnwinControl.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "services/FirebaseAnalytics.h"
#include "shop/UIShopControl.h"
#include "tests/session/NoticeWorld.h"
#include "tests/support/StateWait.h"

class ShopWorld : public NoticeWorld {
protected:
    void SetUp() override {
        NoticeWorld::SetUp();
        UIShopControl::s_use_hotel_layout = HotelLayout();
        FirebaseAnalytics::ClearLines();
        AddTemplate("WarningWindow");
        AddTemplate(UIShopControl::s_use_hotel_layout ? UIShopControl::TEMPLATE_HOTEL : UIShopControl::TEMPLATE_HAM);
        warnwin = Create<UIWarnwinControl>("UIWarnwinControl");
        G::set_cage_id(CageID::a);
        G::set_hamster_type(HAMSTERTYPE::GOLDEN);
        SetPurse(600, 0);
        shop = Create<UIShopControl>("UIShopControl");
        for (int i = 0; i < 10 && shop->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        ASSERT_TRUE(StateWait::Verdict("S_WAIT_KICK", shop->GetStateName(), &shop->m_transitions));
    }

    void TearDown() override {
        FirebaseAnalytics::ClearLines();
        NoticeWorld::TearDown();
    }

    // Whether the shop loads its hotel layout.
    virtual bool HotelLayout() const { return false; }

    static void SetPurse(int coins, int tickets) {
        G::pp()->set_coin(coins);
        G::pp()->set_ticket(tickets);
    }
    static void SetBestGroup(GAD::RGroup g) {
        G::pp()->set_closeness(0);
        SettingsSaves::set_CLOSENESS_BEST(LogicUtil::GetClosenesspoint_by_group(g));
    }

    // Opens the shop and steps until it waits for a press.
    void Open() {
        shop->m_kickcb = [this] { ++reports; };
        StepUntilWaiting();
    }
    void StepUntilWaiting(int limit = 200) {
        for (int i = 0; i < limit && shop->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_TRUE(StateWait::Verdict("S_WAIT_EVENT", shop->GetStateName(), &shop->m_transitions));
    }
    void StepUntil(const std::string& state, int limit = 200) {
        for (int i = 0; i < limit && shop->GetStateName() != state; ++i) Step();
        ASSERT_TRUE(StateWait::Verdict(state, shop->GetStateName(), &shop->m_transitions));
    }
    void Seconds(double s) { Step(static_cast<int>(s * 30.0 + 0.5)); }

    // Presses a button of the shop's panel and lets the shop take it.
    void Tap(const std::string& button) {
        Press(shop->m_panel.get(), button);
        Step(2);
    }
    // Changes the tab and steps until the new list waits for a press.
    void Tab(const std::string& button) {
        Tap(button);
        StepUntilWaiting();
    }
    // Steps until the two-button window, or the message window, is open (at most 20 frames).
    std::optional<std::string> WaitQuestion() {
        for (int i = 0; i < 20 && !OpenQuestion(); ++i) Step();
        return OpenQuestion();
    }
    std::optional<std::string> WaitMessage() {
        for (int i = 0; i < 20 && !OpenMessage(); ++i) Step();
        return OpenMessage();
    }
    // Steps until the warning window is open (at most 20 frames).
    bool WaitWarning() {
        for (int i = 0; i < 20 && !WarningOpen(); ++i) Step();
        return WarningOpen();
    }
    // Opens an item's detail dialog (by its button name) and presses the dialog's buy button.
    void Buy(const std::string& itemButton, const std::string& buyButton) {
        Tap(itemButton);
        ASSERT_EQ(shop->GetStateName(), "S_SELECT_DETAIL");
        Tap(buyButton);
    }
    // The warning window's text lines while it is open, else none.
    bool WarningOpen() const {
        engine::Node* p = warnwin->m_panel.get();
        return p && p->activeSelf() && warnwin->GetStateName() == "S_WAIT_EVENT";
    }
    void AnswerWarning(bool yes) {
        ASSERT_TRUE(WaitWarning());
        Press(warnwin->m_panel.get(), yes ? "Button_YES" : "Button_NO");
        Step(3);
    }

    engine::Node* Node(const std::string& name) const {
        return HierarchyUtility::FindGameObject(shop->m_panel.get(), name);
    }
    bool Shown(const std::string& name) const {
        engine::Node* n = Node(name);
        return n && n->activeInHierarchy();
    }
    std::string Text(const std::string& name) const { return TextOf(shop->m_panel.get(), name); }
    // The entry names of the current tab's list, in order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& n : shop->m_items)
            if (n.get()) out.push_back(n.get()->name());
        return out;
    }
    static int Lines(const std::string& text) {
        int n = 0;
        for (const std::string& l : FirebaseAnalytics::lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    UIWarnwinControl* warnwin = nullptr;
    UIShopControl* shop = nullptr;
    int reports = 0;
};

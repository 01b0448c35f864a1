#pragma once
// The notices as they run on the persistent root: the message and two-button windows, the
// fades, the shared routine host and the message lists in English, with a hamster in play.
// Helpers close the message window and answer the two-button window the way a player does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/TP.h"
#include "engine/Component.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIMsgwinControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "session/UIHomeControl.h"
#include "tests/framework/UIWindowTestWorld.h"

class NoticeWorld : public UIWindowTestWorld {
protected:
    class RoutineHost : public engine::Component {};

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        engine::Node* host = engine::Node::Create("StaticObj", root);
        G::mono = engine::Ref<engine::Component>(host->AddComponent<RoutineHost>());
        AddTemplate("MessageWindow");
        AddTemplate("2ButtonWindow");
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        homePanel = engine::Node::Create("Panel_homeUI_ver5", root);
        home.m_panel = homePanel;
        MainEventMachine::Register("UIHomeControl", &home);
        Step(6);
        // A named hamster in play, fed and watered, in good health, with no droppings.
        PP* pp = G::pp();
        pp->set_name("Hamu");
        pp->set_hunger(1000.0f);
        pp->set_thirsty(1000.0f);
        pp->set_closeness(0);
        pp->set_toiletnum(0);
    }

    void TearDown() override {
        MainEventMachine::Revoke("UIHomeControl");
        G::mono = {};
        while (G::current_ui()) G::current_ui_pop();
        UIWindowTestWorld::TearDown();
    }

    // The text of the open message window; none while it is closed.
    std::optional<std::string> OpenMessage() const {
        engine::Node* p = msgwin->m_panel.get();
        if (!p || !p->activeSelf() || msgwin->GetStateName() != "S_WAIT_EVENT") return std::nullopt;
        return TextOf(p, "Text_MessageWindow");
    }
    void CloseMessage() { Press(msgwin->m_panel.get(), "Button_WindowClose"); }

    // The text of the open two-button window; none while it is closed.
    std::optional<std::string> OpenQuestion() const {
        engine::Node* p = twobtn->m_panel.get();
        if (!p || !p->activeSelf() || twobtn->GetStateName() != "S_WAIT_EVENT") return std::nullopt;
        return TextOf(p, "Text_MessageWindow");
    }
    std::string Caption(const std::string& node) const { return TextOf(twobtn->m_panel.get(), node); }
    void Answer(const std::string& button) { Press(twobtn->m_panel.get(), button); }

    // Replaces the text of an identifier in the list of the current language.
    static void SetText(TID id, const std::string& text) {
        auto list = std::make_shared<TP::MessageList>(*TP::messageList);
        (*list)[static_cast<size_t>(id)].message = text;
        TP::messageList = list;
    }

    UIHomeControl home;
    engine::Node* homePanel = nullptr;
    UIMsgwinControl* msgwin = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
};

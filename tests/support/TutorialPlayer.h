#pragma once
// Plays the tutorial's flows as a player does: a new touch for each tap line, forward for each
// button line, the menu's end button, the button the test chose for each question of the
// tutorial screen and its windows, a typed name. Call Act once before each frame; it acts only
// on what is waiting for the player now, and lets a frame pass after each act so that one press
// is taken once.
//
//   TutorialPlayer player;
//   player.kind = "Button_HamTypeIcon2";
//   for (int i = 0; i < 3000 && !done; ++i) { player.Act(); Step(); }
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/StateManager.h"
#include "framework/UIButtonEvent.h"
#include "framework/UIWindowInterface.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "tutorial/TutoFlow_Naming_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/UITutoControl.h"
#include "util/HierarchyUtility.h"

struct TutorialPlayer {
    // The answers, one per question.
    std::string agree = "Button_AgreeYES";
    std::string restore = "Button_NO";
    std::string petHotel = "Button_NO";
    std::string kind = "Button_HamTypeIcon1";
    std::string sex = "Button_GenderFemale";
    std::string name = "Hana";
    // The answer to a button-form staff line, and the how-to-play menu's choice.
    std::string line = "Button_TutorialTextNext";
    std::string menu = "Button_ButtonTutorialEnd";
    // Buttons pressed on the tutorial screen before the answers above, in order, whatever it asks.
    std::deque<std::string> presses;
    // When false, the tutorial screen's other buttons and the name are left to the test.
    bool answerScreen = true;
    // How a press reaches the panel's button; the relay's own press unless a world routes it.
    std::function<void(engine::Node*, const std::string&)> press;
    // What the player did, in order: "tap", the pressed buttons' names, "type " + the name.
    std::vector<std::string> acts;

    void Act() {
        if (m_pause > 0) {
            --m_pause;
            return;
        }
        if (WaitsForTap()) return Did("tap", [] { engine::Input::Get().Tap(engine::Vec2(375.0f, 600.0f)); });
        if (StateManager* w = OpenWindow("UI2BtnwinControl")) {
            const bool hotel = Text(w, "Text_MessageWindow") == TutoFlowControl::kAskPetHotel;
            return PressOn(w, hotel ? petHotel : restore);
        }
        if (StateManager* w = OpenWindow("UIMsgwinControl")) return PressOn(w, "Button_WindowClose");
        UITutoControl* screen = UITutoControl::V;
        const bool asks = screen && screen->GetStateName() == "S_WAIT_EVENT";
        if (asks && !presses.empty()) {
            const std::string button = presses.front();
            presses.pop_front();
            return PressOn(screen, button);
        }
        if (!answerScreen || TypesName() || !asks) return;
        const std::string button = ScreenAnswer();
        if (!button.empty()) PressOn(screen, button);
    }

    // Presses the named button under the window's panel as a finger would.
    static bool Press(engine::Node* panel, const std::string& button) {
        engine::Node* b = panel ? HierarchyUtility::FindGameObject(panel, button) : nullptr;
        auto* relay = b ? b->GetComponent<UIButtonEvent>() : nullptr;
        if (!relay) return false;
        relay->PushDown();
        return true;
    }

private:
    template <class F>
    void Did(const std::string& what, F&& act) {
        act();
        acts.push_back(what);
        m_pause = 2;
    }
    void PressOn(StateManager* window, const std::string& button) {
        engine::Node* panel = PanelOf(window);
        Did(button, [&] {
            if (press) press(panel, button);
            else Press(panel, button);
        });
    }
    static engine::Node* PanelOf(StateManager* window) {
        auto* w = dynamic_cast<UIKickInterface*>(window);
        return w ? w->m_panel.get() : nullptr;
    }
    static std::string Text(StateManager* window, const std::string& node) {
        engine::Node* panel = PanelOf(window);
        engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, node) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    }
    static StateManager* OpenWindow(const char* name) {
        StateManager* w = MainEventMachine::GetStateManager(name);
        engine::Node* panel = w ? PanelOf(w) : nullptr;
        return panel && panel->activeInHierarchy() && w->GetStateName() == "S_WAIT_EVENT" ? w : nullptr;
    }
    static bool WaitsForTap() {
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        return say && std::string(say->m_curfunc.name) == "S_0030";
    }
    // The first run and the naming flow each ask for the name in their S_INPUTNAME.
    static bool AsksName() {
        const TutoFlowControl* flow = TutoFlowControl::V;
        const TutoFlow_Naming_Control* naming = TutoFlow_Naming_Control::V;
        return (flow && flow->StateName() == "S_INPUTNAME") || (naming && naming->StateName() == "S_INPUTNAME");
    }
    bool TypesName() {
        if (!AsksName() || !UITutoControl::V) return false;
        engine::Node* n = HierarchyUtility::FindGameObject(UITutoControl::V->m_panel.get(), TutoFlowControl::kNameField);
        auto* field = n ? n->GetComponent<engine::InputField>() : nullptr;
        if (!field || !field->text().empty()) return false;
        Did("type " + name, [&] {
            field->ActivateInputField();
            engine::Input::Get().TypeText(name);
        });
        return true;
    }
    // The button this player presses on the tutorial screen for the question now open.
    std::string ScreenAnswer() const {
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        if (say && std::string(say->m_curfunc.name) == "S_0067") return line;
        const TutoFlow_HowToPlay_Control* howto = TutoFlow_HowToPlay_Control::V;
        if (howto && howto->StateName() == "S_0067") return menu;
        const TutoFlow_Naming_Control* naming = TutoFlow_Naming_Control::V;
        if (naming && naming->StateName() == "S_KICKUI2") return "Button_NamingOK";
        const TutoFlow_Gender_Control* gender = TutoFlow_Gender_Control::V;
        const std::string g = gender ? gender->StateName() : "";
        if (g == "S_KICKUI3") return sex;
        if (g == "S_KICKUI4") return "Button_GenderDecideOK";
        const std::string t = TutoFlowControl::V ? TutoFlowControl::V->StateName() : "";
        if (t == "S_KICKUI1") return agree;
        if (t == "S_KICKUI3") return kind;
        if (t == "S_KICKUI4") return "Button_TypeDecideOK";
        if (t == "S_KICKUI2") return "Button_NamingOK";
        return "";
    }

    int m_pause = 0;
};

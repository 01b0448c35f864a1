#pragma once
// The program's boot scene with the three tutorial screens made as the main flow makes them
// (the tutorial screen, the help screen, the tutorial window), each waiting for its kick, and
// the error lines of the run collected.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/UIButtonEvent.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "tests/support/BootScreenWorld.h"
#include "session/UIMainControl.h"
#include "tutorial/UITutoControl.h"
#include "tutorial/UITutoImgControl.h"
#include "tutorial/UITutoWinControl.h"
#include "util/HierarchyUtility.h"

class TutoScreenWorld : public BootScreenWorld {
protected:
    void SetUp() override {
        BootScreenWorld::SetUp();
        if (HasFatalFailure()) return;
        // Error lines go to the engine's log instead of the dialog, where the tests read them.
        if (ErrorDlg::V) engine::Component::Destroy(ErrorDlg::V);
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
        BeforeScreens();
        tuto = Open<UITutoControl>("UITutoControl");
        help = Open<UITutoImgControl>("UITutoImgControl");
        win = Open<UITutoWinControl>("UITutoWinControl");
        for (int i = 0; i < 20 && !(Waiting(tuto) && Waiting(help) && Waiting(win)); ++i) Step();
        ASSERT_TRUE(Waiting(tuto) && Waiting(help) && Waiting(win));
        errors.clear();
    }

    // Runs after the boot and before the screens are made.
    virtual void BeforeScreens() {}

    template <class T>
    T* Open(const char* name) {
        UICmnEventMachine* host = UIUtil::Create(name, [this] { ++created; });
        host->Kick();
        return static_cast<T*>(host->m_statemachine);
    }
    static bool Waiting(StateManager* sm) { return sm && sm->GetStateName() == "S_WAIT_KICK"; }

    engine::Node* Node(engine::Node* root, const std::string& name) const {
        return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
    }
    engine::Node* TutoNode(const std::string& name) const { return Node(tuto->m_panel.get(), name); }
    std::string TextOf(engine::Node* root, const std::string& name) const {
        engine::Node* n = Node(root, name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    bool Shown(const std::string& name) const {
        engine::Node* n = TutoNode(name);
        return n && n->activeSelf();
    }
    // Presses the named button of the panel as a finger would; the root machine routes it.
    void Press(engine::Node* panel, const std::string& button) {
        engine::Node* b = Node(panel, button);
        ASSERT_NE(b, nullptr) << button;
        auto* relay = b->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr) << button;
        relay->PushDown();
    }
    // Steps until the condition holds, at most n frames; whether it held.
    bool StepUntil(const std::function<bool()>& done, int n = 10) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    UITutoControl* tuto = nullptr;
    UITutoImgControl* help = nullptr;
    UITutoWinControl* win = nullptr;
    std::vector<std::string> errors;
    int created = 0;
};

#pragma once
// A later start taken from its title into the home loop, for the feature branches: presses go
// to the flow as the home screen delivers them, and the screens the branches open are reached
// by their accessors on the flow.
#include <functional>
#include <string>
#include <utility>

#include "behaviour/AnimalFrendshipControl.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "family/UICafeControl.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UINumber.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "session/UITitle2Control.h"
#include "stage/SSControl.h"
#include "tests/session/FlowWorld.h"
#include "tutorial/TutoAdvControl.h"
#include "util/HierarchyUtility.h"

// The stroking scene's side, played by the test: the scene itself stays switched off (this world
// has no stage), and each request it is given is answered at the next update unless held.
class StrokeSceneStandIn : public engine::Component {
public:
    int m_run_count = 0;
    bool m_last_bChild = false;
    bool m_hold = false;
    void Update() override {
        AnimalFrendshipControl* scene = AnimalFrendshipControl::V;
        if (!scene || m_hold || !scene->m_reqcb) return;
        ++m_run_count;
        m_last_bChild = scene->m_bChild;
        std::exchange(scene->m_reqcb, nullptr)();
    }
};

class HomeBranchWorld : public FlowWorld {
protected:
    void TearDown() override {
        G::tutoadv_disable_home_key = false;
        G::tutoadv_counter = 0;
        G::tutoadv_mode = TutoAdvMode::none;
        G::fureai_plunge.reset();
        G::fureai_exit.reset();
        FlowWorld::TearDown();
    }
    // Boots from the prepared save (beforeBoot may change it), starts at the title and waits
    // for the home loop.
    ::testing::AssertionResult Loop(const std::function<void()>& beforeBoot = {}) {
        Boot(Start::Play, "", beforeBoot);
        // The photograph service lives on the stage, which this world does not load.
        engine::Node* photos = engine::Node::Create("SSControl");
        photos->AddComponent<SSControl>();
        photos->MarkPersistent();
        engine::Node* stroking = engine::Node::Create("AnimalFrendshipControl");
        auto* scene = stroking->AddComponent<AnimalFrendshipControl>();
        scene->SetEnabled(false);
        AnimalFrendshipControl::V = scene;
        m_stroke = stroking->AddComponent<StrokeSceneStandIn>();
        stroking->MarkPersistent();
        if (auto title = RunTo("S_TITLE3", 900); !title) return title;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        if (auto home = RunTo("S_GAMEPLAY", 900); !home) return home;
        Run(2);
        return Reached("S_GAMEPLAY");
    }
    // A home-screen press, dispatched in its delivery frame as the home screen does; the next
    // frame enters the branch.
    void Press(const std::string& name) {
        Flow()->OnHomeInput(name);
        UIMainControl::ForceUpdate();
        Run(1);
    }
    // Back in the home loop with nothing pending (the return check, when due, included).
    ::testing::AssertionResult Home(int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (State() == "S_GAMEPLAY" && Flow()->m_ai_ok()) return ::testing::AssertionSuccess();
            Run(1);
        }
        if (auto home = Reached("S_GAMEPLAY"); !home) return home;
        return ::testing::AssertionFailure() << "in S_GAMEPLAY, but the flow is still busy (m_ai_ok false)";
    }
    // Home() while the cafe visit plays out as a player leaves it: its messages closed, the
    // guided dialogs tapped away once they take a touch, the usage window answered NO.
    ::testing::AssertionResult HomeFromCafe(int maxFrames = 1800) {
        for (int i = 0; i < maxFrames; ++i) {
            if (State() == "S_GAMEPLAY" && Flow()->m_ai_ok()) return ::testing::AssertionSuccess();
            const auto& stack = G::current_ui_list();
            if (!stack.empty() && stack.back() == "UIMsgwinControl") PressOn("UIMsgwinControl", "Button_WindowClose");
            engine::Input& in = engine::Input::Get();
            if (TutoAdvControl* t = TutoAdvControl::V;
                t && t->m_reqcb && t->m_timecount <= 0 && in.pendingGestureFrames() == 0 && in.touchCount() == 0)
                in.Tap(engine::Vec2(10.0f, 10.0f));
            if (Flow()->m_uicafesm()->GetStateName() == "S_ENTER_CAFE") PressOn(UICafeControl::ClassName, "Button_NO");
            Run(1);
        }
        return Home(1);
    }
    // A button press on a window of the flow, by its class name.
    static void PressOn(const char* className, const char* button) {
        UIUtil::PushEvent_BUTTON(MainEventMachine::GetStateManager(className), button, std::nullopt);
    }
    // Pages through the open update notice (and declines its tips offer) until the flow leaves
    // the state that waits for it.
    bool CloseUpdateNotice(const std::string& waiting, int maxPresses = 60) {
        for (int i = 0; i < maxPresses && State() == waiting; ++i) {
            const auto& stack = G::current_ui_list();
            if (!stack.empty() && stack.back() == "UI2BtnwinControl")
                PressOn("UI2BtnwinControl", "Button_NO");
            else
                PressOn("UIUpdateShowControl", "Button_UpdateTextNext");
            Run(4);
        }
        return State() != waiting;
    }
    StrokeSceneStandIn* Stroking() const { return m_stroke; }
    StrokeSceneStandIn* m_stroke = nullptr;
    UIHomeControl* HomeScreen() const { return Flow()->m_uihomesm(); }
    static bool Covered() { return Fade::Alpha() == 1.0f; }
    // The digits the header's money number shows, by sprite name.
    std::string HeaderMoney() const {
        engine::Node* n = HierarchyUtility::FindGameObject(HomeScreen()->m_panel.get(), "MoneyNumber");
        auto* number = n ? n->GetComponent<UINumber>() : nullptr;
        if (!number) return "(none)";
        std::string shown;
        for (const auto& d : number->m_targets)
            if (engine::Image* digit = d.get(); digit && digit->node()->activeSelf()) shown += digit->spriteName() + ",";
        return shown;
    }
};

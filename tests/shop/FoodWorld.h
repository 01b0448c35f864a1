#pragma once
// The food shop on the fake clock: the stage of StageWorld (loader with the build's packages, cage
// builder, props) with a built cage, event hamsters with their hand bone and clips, the event and
// main cameras, the fades, the droppings marks and the prop routine's host; the persistent UI with
// the shop's template, the sprite atlas and stand-in windows that record their texts and that the
// test answers. The shop is created through its host and waits for its kick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "data/TP.h"
#include "engine/Animation.h"
#include "engine/Renderer.h"
#include "engine/UiTemplate.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UISceneSetup.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "services/FirebaseAnalytics.h"
#include "shop/UIFoodControl.h"
#include "stage/ToiletControl.h"
#include "tests/stage/StageWorld.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/StateWait.h"
#include "util/HierarchyUtility.h"

// A window stand-in: keeps what the service layer writes and is answered by the test.
class FoodMsgwin : public StateManager, public UIMsgwinInterface {
    HAM_MACHINE(FoodMsgwin)
public:
    std::string text;
    void TSet_Text_MessageWindow(const std::string& s) override { text = s; }
    void show(bool) override {}
    void show_btn(bool) override {}
    void S_START(bool) {}
    void S_END(bool) {}
};

class Food2Btnwin : public StateManager, public UI2BtnwinInterface {
    HAM_MACHINE(Food2Btnwin)
public:
    std::string text, left, right;
    void TSet_Text_MessageWindow(const std::string& s) override {
        text = s;
        left = m_textL.value_or("");
        right = m_textR.value_or("");
    }
    void S_START(bool) {}
    void S_END(bool) {}
};

class FoodWarnwin : public StateManager, public UIWarnwinInterface {
    HAM_MACHINE(FoodWarnwin)
public:
    std::vector<std::string> texts;
    void TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) override {
        for (const auto& l : td) texts.push_back(l.text);
    }
    void S_START(bool) {}
    void S_END(bool) {}
};

class FoodWorld : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        PreparedSave::Write();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        BuildUi();
        BuildStage();
        MainEventMachine::Register("UIMsgwinControl", &msgwin);
        MainEventMachine::Register("UI2BtnwinControl", &twowin);
        MainEventMachine::Register("UIWarnwinControl", &warnwin);
        FirebaseAnalytics::ClearLines();
        msgwin.text.clear();
        twowin.text.clear();
        warnwin.texts.clear();
        // A full cage: food and water are fresh, the heart is good, nothing was given yet.
        PP& p = pp();
        p.set_coin(500);
        p.set_hunger(0.4f);
        p.set_thirsty(0.4f);
        Heart(GAD::HIcon::good);
        UICmnEventMachine* host = UIUtil::Create("UIFoodControl", [] {});
        host->Kick();
        food = dynamic_cast<UIFoodControl*>(host->m_statemachine);
        Step(6);
    }
    void TearDown() override {
        MainEventMachine::Revoke("UIMsgwinControl");
        MainEventMachine::Revoke("UI2BtnwinControl");
        MainEventMachine::Revoke("UIWarnwinControl");
        G::static_obj = {};
        StageWorld::TearDown();
    }

    void BuildUi() {
        engine::Node* ui = engine::Node::Create("StaticUI");
        G::static_obj = engine::Ref<engine::Node>(ui);
        // No error dialog: error lines stay in the engine's log, where the tests read them.
        engine::Node::Create("Sound", ui)->AddComponent<SoundManager>();
        const UISpace::SceneData space = UISpace::CreateSceneData(ui);
        UISceneSetup::BuildSprites(space.ui);
        engine::Node* templates = engine::Node::Create("Templates");
        templates->SetActive(false);
        auto* control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
        control->m_ui_prefabs.emplace_back(engine::UiTemplate::Instantiate(UIFoodControl::TEMPLATE_NAME, templates));
        mem = engine::Node::Create("Main")->AddComponent<MainEventMachine>();
        mem->SetEnabled(false);
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        Fade3Db::Create("Fade3Db", 9.0f);
    }

    // An event hamster: a node with a hand bone and an animation player with the clips.
    static engine::Node* EventAnimal(const char* name, const std::vector<std::string>& clips, bool hand = true) {
        engine::Node* n = engine::Node::Create(name);
        if (hand) engine::Node::Create("weapon_R", engine::Node::Create("joint_Hand_R", n));
        auto* a = engine::Node::Create("model", n)->AddComponent<engine::Animation>();
        for (const std::string& c : clips) a->AddClip(c, 3.0, true);
        n->SetActive(false);
        return n;
    }

    void BuildStage() {
        bool built = false;
        Step(4);
        cage->m_reqDestroy = false;
        cage->m_request = [&] { built = true; };
        ASSERT_TRUE(RunUntil(built));
        G::event_animal = engine::Ref<engine::Node>(EventAnimal("ev_adult", {"t_eat_03", "t_eat_02", "t_water_02"}));
        G::child_event_animal =
            engine::Ref<engine::Node>(EventAnimal("ev_child", {"c_water_01-c", "f_water_01-c", "c_growth_01-c"}));
        G::baby_event_animal = engine::Ref<engine::Node>(EventAnimal("ev_baby", {"n_growth_01-b"}));
        engine::Node* camNode = engine::Node::Create("EventCamera");
        camNode->SetActive(false);
        G::event_cam = engine::Ref<engine::Camera>(camNode->AddComponent<engine::Camera>());
        G::main_cam_root = engine::Ref<engine::Node>(engine::Node::Create("MainCamRoot"));
        // The stage's own hamster, whose renderers the scene switches off and on.
        engine::Node* mainAnimal = engine::Node::Create("ham_main");
        mainAnimal->AddComponent<engine::MeshRenderer>();
        G::main_animal = engine::Ref<engine::Node>(mainAnimal);
        engine::Node* events = engine::Node::Create("events");
        events->AddComponent<AnimalEventControl>();
        events->AddComponent<ToiletControl>();
        // The away-time logic waits for requests; the follow-up of a growth medicine writes into it.
        events->AddComponent<LogicCalcControl>();
        G::touch_control_onoff = true;
    }

    // The heart icon follows closeness: these points lie in rows of each icon.
    static void Heart(GAD::HIcon icon) {
        const int points = icon == GAD::HIcon::good ? 0 : icon == GAD::HIcon::bad ? -3000 : -5999;
        pp().set_closeness(points);
        ASSERT_EQ(G::gp().hicon(), icon);
    }

    // Takes every free sub-cage.
    static void FillSubcages() {
        for (int i = 0; i < SP::kMaxSlots && G::sp().notusingSize() > 0; ++i) G::sp().Register(SP::Item{});
    }

    // Opens the shop and steps until it waits for a press.
    void Open() {
        reports = 0;
        food->m_kickcb = [this](const std::string&) { ++reports; };
        RunTo("S_WAIT_EVENT");
    }
    // Steps until the shop is in the state; after maxFrames a failure that lists its last transitions.
    ::testing::AssertionResult RunTo(const std::string& state, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && food->GetStateName() != state; ++i) Step();
        return StateWait::Verdict(state, food->GetStateName(), &food->m_transitions);
    }
    // A button event to the shop, taken at its next step.
    void Send(const std::string& name) {
        food->GetEventManager()->Push(std::make_shared<MainStateEvent>(
            MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(food), std::nullopt, name));
    }
    // Switches the tab and steps until the shop waits for a press again.
    void Tab(UIFoodControl::FOODTAG tab) {
        Send(UIFoodControl::TabButton(tab));
        Step();
        ASSERT_TRUE(RunTo("S_WAIT_EVENT")) << food->GetStateName();
    }
    // Opens the item's dialog, presses its action button and steps past the checks that need no
    // answer: up to an open window or the payment.
    void Choose(const std::string& id, const std::string& button = "Button_BuyItem") {
        Send(std::string(UIFoodControl::ITEM_PREFIX) + id);
        ASSERT_TRUE(RunTo("S_SELECT_DETAIL")) << food->GetStateName();
        Step();
        Send(button);
        auto checking = [this] {
            const std::string st = food->GetStateName();
            return st == "S_SELECT_DETAIL" || st == "S_DETAIL_SELECTED" || st == "S_NEED_WARNING" || st == "S_CHECK_EFFECTTIME";
        };
        for (int i = 0; i < 20 && checking(); ++i) Step();
    }
    // Answers the open window as its button would.
    static void Answer(UIKickInterface& w, const std::string& button) {
        ASSERT_TRUE(static_cast<bool>(w.m_kickcb)) << "no window is open";
        auto cb = w.m_kickcb;
        w.m_kickcb = nullptr;
        cb(button);
    }
    engine::Node* Panel() const { return food->m_panel.get(); }
    engine::Node* Node(const std::string& name) const {
        return Panel() ? HierarchyUtility::FindGameObject(Panel(), name) : nullptr;
    }
    bool Shown(const std::string& name) const {
        engine::Node* n = Node(name);
        return n && n->activeInHierarchy();
    }

    UIFoodControl* food = nullptr;
    MainEventMachine* mem = nullptr;
    FoodMsgwin msgwin;
    Food2Btnwin twowin;
    FoodWarnwin warnwin;
    int reports = 0;
};

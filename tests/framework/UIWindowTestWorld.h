#pragma once
// The persistent UI as the scene data lays it out (persistent root, UI canvas and camera, screen
// host manager, template list with the packaged window templates, sound effects) and helpers to
// create a window by class name, send it events and press its buttons.
#include <memory>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIButtonEvent.h"
#include "framework/UICanvasCameraSetup.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UIManager.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/UIMainControl.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

class UIWindowTestWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = engine::Node::Create("Static");
        G::static_obj = engine::Ref<engine::Node>(root);
        ErrorDlg::CreateWithSceneData(root);
        engine::Node::Create("Sound", root)->AddComponent<SoundManager>();
        const UISpace::SceneData ui = UISpace::CreateSceneData(root);
        canvas = ui.canvas;
        camera = ui.camera;
        manager = ui.manager;
        templates = engine::Node::Create("Templates");
        templates->SetActive(false);
        control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
        // The main queue is read by the tests and handed on, instead of routed by the root machine.
        mem = engine::Node::Create("Main")->AddComponent<MainEventMachine>();
        mem->SetEnabled(false);
    }

    void TearDown() override {
        G::static_obj = {};
        TestWorld::TearDown();
    }

    // Adds the packaged template to the template list.
    void AddTemplate(const std::string& name) {
        control->m_ui_prefabs.emplace_back(engine::UiTemplate::Instantiate(name, templates));
    }

    // Creates and kicks the window's host; the window runs from the next step.
    template <class T>
    T* Create(const std::string& name, std::function<void()> cb = [] {}) {
        UICmnEventMachine* host = UIUtil::Create(name, std::move(cb));
        host->Kick();
        return dynamic_cast<T*>(host->m_statemachine);
    }

    // The prepared save and the English message list, as a window of the game reads them.
    static void PreparedSaveInEnglish() {
        PreparedSave::Write();
        TP::CreateList();
        TP::Lang(Lang::ENG);
    }
    // Adds the window's packaged template, creates the window and runs its creation chain.
    template <class T>
    T* CreateWindow() {
        AddTemplate(T::TEMPLATE_NAME);
        T* w = Create<T>(T::ClassName);
        Step(6);
        return w;
    }

    // A button event addressed to the machine, exposed at its next step.
    static void Send(StateManager* sm, const std::string& name) {
        sm->GetEventManager()->Push(
            std::make_shared<MainStateEvent>(MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(sm), std::nullopt, name));
    }

    // Presses the named button of the panel through its relay, then hands the main queue's events
    // to their owners' queues, as the root machine does.
    void Press(engine::Node* panel, const std::string& button) {
        engine::Node* b = HierarchyUtility::FindGameObject(panel, button);
        ASSERT_NE(b, nullptr) << button;
        UIButtonEvent* relay = b->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr) << button;
        relay->PushDown();
        EventManager* q = mem->m_evmanager();
        while (q && q->existEvent()) {
            q->Update();
            auto ev = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
            auto* owner = ev ? dynamic_cast<StateManager*>(ev->control.get()) : nullptr;
            if (owner) owner->GetEventManager()->Push(ev);
        }
    }

    // The text of the first node of that name below the panel ("(none)" when it has none).
    static std::string TextOf(engine::Node* panel, const std::string& name) {
        engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }

    engine::Node* root = nullptr;
    engine::Node* templates = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    UIManager* manager = nullptr;
    UIControl* control = nullptr;
    MainEventMachine* mem = nullptr;
};

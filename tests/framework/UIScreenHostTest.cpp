/*
 * Covers the layer that hosts the screens: creating, kicking, polling and destroying a screen by
 * its name, the shared canvas and camera, the fades, the start of the first menu, and the sprite
 * list. UIUtil::Create puts a host component on the manager's node and enters it in a dictionary
 * under the screen's name; Kick then builds the state machine registered under that name, which
 * runs from the next step on. Failures show up as error boxes, which the fixture reads back
 * through Errors. A small recording screen and a fake debug menu take the place of real ones.
 */
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/ScreenDef.h"
#include "framework/UICanvasCameraSetup.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UIManager.h"
#include "framework/UISpace.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "debug/UIEventMachineInterface.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// A screen that records the states it ran, and ends on request.
class UITestScreenControl : public StateManager {
    HAM_MACHINE(UITestScreenControl)
public:
    // Both values are static because the screen is built from its name inside Kick, so a test has
    // no object to configure beforehand. They outlive a test, and SetUp resets them.
    static inline int starts = 0;
    static inline bool finish = false;
    // Stays in this state until finish is set. It then requests S_END and promotes it in the same
    // call, but S_END is entered in the following step, which is why IsDone turns true one step
    // later.
    void S_START(bool bFirst) {
        if (bFirst) ++starts;
        if (!finish) return;
        if (!HasNextState()) SetNextState(ST(S_END));
        if (HasNextState()) GoNextState();
    }
    void S_END(bool) {}
};
// Makes the class known under its name, so that a host can build it from the string alone.
HAM_REGISTER_MACHINE(UITestScreenControl);

// The persistent UI nodes as the scene data lays them out: built inactive so every component
// wakes with its fields set.
class ScreenHost : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        UITestScreenControl::starts = 0;
        UITestScreenControl::finish = false;
        engine::Node* root = engine::Node::Create("Static");
        // The error dialog is needed in every test here that calls Errors, which reads the boxes
        // from the dialog's canvas.
        ErrorDlg::CreateWithSceneData(root);
        const UISpace::SceneData ui = UISpace::CreateSceneData(root);
        canvas = ui.canvas;
        group = ui.group;
        camera = ui.camera;
        manager = ui.manager;
    }

    // The texts of the error boxes shown so far.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        // Each box is one child of the error canvas, and the texts come out in child order.
        // Children without a Text node are left out.
        for (int i = 0; i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text")) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Camera* camera = nullptr;
    UIManager* manager = nullptr;
};

const char* kName = "UITestScreenControl";
// The first text is what Get reports for an absent name. IsDone reports it too and then adds the
// second, so one failed IsDone shows two boxes.
const char* kGetError = "Unexpected! {E1C39FEF-1036-4B96-A84D-480F4719A873}";
const char* kIsDoneError = "Unexpected! {450C3B41-794D-421D-9B53-6B3B651112A7}";

} // namespace

TEST_F(ScreenHost, CreateAndKickRegisterTheScreenWhichStartsAtTheNextStep) {
    bool created = false;
    UICmnEventMachine* host = UIUtil::Create(kName, [&] { created = true; });
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->node(), manager->node());
    EXPECT_EQ(UICmnEventMachine::m_ui_dic().at(kName).get(), host);
    // Creating a host does not create its screen; the main event machine knows nothing under this
    // name until Kick.
    EXPECT_EQ(MainEventMachine::GetStateManager(kName), nullptr);

    host->Kick();
    StateManager* sm = MainEventMachine::GetStateManager(kName);
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm, host->m_statemachine);
    EXPECT_EQ(sm->m_parent, host);
    // Kick builds and registers the machine but runs none of its states.
    EXPECT_EQ(UITestScreenControl::starts, 0);
    Step();
    EXPECT_EQ(UITestScreenControl::starts, 1);
    EXPECT_EQ(sm->GetStateName(), "S_START");
    EXPECT_EQ(host->m_statemachine_type(), std::optional<std::string>(kName));
    EXPECT_FALSE(created);  // only the screen itself calls the creation callback
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenHost, IsDoneFollowsTheScreenAndIsFalseWithoutErrorBeforeTheKick) {
    UICmnEventMachine* host = UIUtil::Create(kName, nullptr);
    // A host that has not been kicked counts as not done. That is different from an absent name,
    // which also gives false but shows errors.
    EXPECT_FALSE(UIUtil::IsDone(kName));
    EXPECT_FALSE(host->IsEnd());
    EXPECT_TRUE(Errors().empty());

    host->Kick();
    Step();
    EXPECT_FALSE(UIUtil::IsDone(kName));
    UITestScreenControl::finish = true;
    Step();  // S_START promotes S_END ...
    EXPECT_FALSE(UIUtil::IsDone(kName));
    Step();  // ... which the next step enters
    EXPECT_TRUE(UIUtil::IsDone(kName));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenHost, AbsentNamesShowTheirErrorLinesAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"Get", [] { EXPECT_EQ(UICmnEventMachine::Get("UINoSuchControl"), nullptr); }, {kGetError}},
        {"IsDone", [] { EXPECT_FALSE(UICmnEventMachine::IsDone("UINoSuchControl")); }, {kGetError, kIsDoneError}},
        {"Destroy", [] { UICmnEventMachine::Destroy("UINoSuchControl"); }, {kGetError}},
    };
    for (const auto& c : cases) {
        // The boxes pile up from case to case, so each case compares just the texts added after
        // its own starting count.
        const size_t before = Errors().size();
        c.call();
        const auto all = Errors();
        const std::vector<std::string> added(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(added, c.lines) << c.what;
    }
    EXPECT_EQ(UICmnEventMachine::m_ui_dic().count("UINoSuchControl"), 0u);
}

TEST_F(ScreenHost, DestroyStopsTheScreenAndRevokesItsName) {
    UICmnEventMachine* host = UIUtil::Create(kName, nullptr);
    host->Kick();
    Step();
    // A panel placed on the shared canvas by hand, to show that Destroy removes the host and its
    // machine but does not clear the canvas.
    engine::Node* panel = engine::Node::Create("Panel_Test", canvas->node());
    UIUtil::Destroy(kName);
    EXPECT_EQ(MainEventMachine::GetStateManager(kName), nullptr);
    EXPECT_EQ(UICmnEventMachine::m_ui_dic().count(kName), 0u);
    Step(3);
    EXPECT_EQ(UITestScreenControl::starts, 1);
    EXPECT_TRUE(panel->IsAlive());  // the panel is left in place
    // The name is free again for a new screen.
    UICmnEventMachine* again = UIUtil::Create(kName, nullptr);
    again->Kick();
    EXPECT_NE(MainEventMachine::GetStateManager(kName), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenHost, CreatingALiveNameTwiceIsRefused) {
    UIUtil::Create(kName, nullptr);
    EXPECT_THROW(UIUtil::Create(kName, nullptr), std::invalid_argument);
    // The refused call must not leave a second host component on the manager's node.
    EXPECT_EQ(manager->node()->GetComponents<UICmnEventMachine>().size(), 1u);
}

TEST_F(ScreenHost, KickOfANameThatIsNoScreenClassShowsAnErrorAndLeavesTheHostUnkicked) {
    // Create accepts any unused name, as it does not look for the class. The lookup happens in
    // Kick, which shows one error and leaves the host registered but without a machine, so IsDone
    // stays false.
    UICmnEventMachine* host = UIUtil::Create("UINoSuchControl", nullptr);
    host->Kick();
    EXPECT_EQ(host->m_eventmachine, nullptr);
    EXPECT_FALSE(host->m_statemachine_type().has_value());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(UIUtil::IsDone("UINoSuchControl"));
}

TEST_F(ScreenHost, HostsReachTheSharedCanvasAndCamera) {
    UICmnEventMachine* host = UIUtil::Create(kName, nullptr);
    EXPECT_EQ(host->m_canvas(), canvas);
    EXPECT_EQ(host->m_camera(), camera);
    EXPECT_EQ(UISpace::V->node()->name(), "ui_space");
    EXPECT_EQ(ScreenDef::ui_cam.get(), camera);
}

// The shared camera stands before the canvas, where the stage's cameras look too: it must draw the
// canvas and the UI layer only, never the stage a second time.
TEST_F(ScreenHost, TheSharedCameraDrawsTheUiLayerAndNoLayerOfTheStage) {
    EXPECT_TRUE(camera->DrawsLayer(engine::Layers::NameToLayer("UI")));
    for (const char* layer : {"Default", "Ham", "Effect", "Toilet"})
        EXPECT_FALSE(camera->DrawsLayer(engine::Layers::NameToLayer(layer))) << layer;
}

TEST_F(ScreenHost, FadeInReachesOneAfterTheDefaultTimeOfGameTime) {
    manager->FadeHideImidiate();
    // A negative time selects the default duration, 0.2 s.
    UIUtil::FadeIn(-1.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    // 0.2 s at 30 frames a second: the routine's sixth resumption reads 5/30 s, the seventh 0.2 s.
    Step(6);
    // At the sixth resumption the alpha is (5 / 30) / 0.2, about 0.83.
    EXPECT_GT(group->alpha, 0.8f);
    EXPECT_LT(group->alpha, 1.0f);
    Step();
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(ScreenHost, FadeNeverEndsWhileGameTimeStands) {
    // The fade measures game time, so with a scale of 0 the hundred steps bring it no further.
    // Once time runs again, 0.5 s takes about 15 frames, which the 20 steps cover.
    engine().SetTimeScale(0.0);
    manager->FadeOut(0.5f);
    Step(100);
    EXPECT_EQ(group->alpha, 1.0f);
    engine().SetTimeScale(1.0);
    Step(20);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(ScreenHost, TwoFadesBothWriteAndAZeroFadeSetsTheGoalAtOnce) {
    manager->FadeOut(0.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    // Neither fade cancels the other. After 8 steps the routines have read 7/30 s, about 0.23:
    // past the end of the 0.2 s fade-out, while the one-second fade-in has reached an alpha of
    // about 0.23. A caller that wants a single fade must not start another while one is running.
    manager->FadeIn(1.0f);
    manager->FadeOut(0.2f);
    Step(8);
    // The short fade-out has ended at 0; the long fade-in goes on writing its rising alpha.
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.4f);
}

TEST_F(ScreenHost, ShowCanvasSwitchesTheGroupsNode) {
    manager->ShowCanvas(false);
    EXPECT_FALSE(group->node()->activeSelf());
    manager->ShowCanvas(true);
    EXPECT_TRUE(group->node()->activeSelf());
}

TEST_F(ScreenHost, CanvasAndCameraAreSetUpForTheReferenceSpace) {
    const engine::RectTransform& rt = canvas->rectTransform();
    EXPECT_EQ(rt.anchorMin, engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(rt.anchorMax, engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(rt.size(), engine::Vec2(750.0f, 1334.0f));
    EXPECT_EQ(rt.anchoredPosition, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(canvas->worldCamera.get(), camera);
    EXPECT_TRUE(camera->orthographic);
    // Half of the canvas height of 1334, so the view is exactly as tall as the canvas.
    EXPECT_EQ(camera->orthographicSize, 667.0f);
    EXPECT_EQ(camera->farClipPlane, 150.0f);
    EXPECT_EQ(camera->nearClipPlane, 1.0f);
    const engine::Vec3 canvasAt = canvas->node()->position();
    // The camera stands 100 units in front of the canvas, which lies between its near plane at 1
    // and its far plane at 150.
    EXPECT_EQ(camera->node()->position(), canvasAt + engine::Vec3(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(camera->rect, (engine::Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    // The camera shows the canvas exactly: its corners land on the screen's corners.
    const engine::Vec2 lowerLeft = canvas->CanvasToScreenPoint(engine::Vec2(-375.0f, -667.0f));
    const engine::Vec2 upperRight = canvas->CanvasToScreenPoint(engine::Vec2(375.0f, 667.0f));
    EXPECT_NEAR(lowerLeft.x, 0.0f, 0.01f);
    EXPECT_NEAR(lowerLeft.y, 0.0f, 0.01f);
    EXPECT_NEAR(upperRight.x, 750.0f, 0.01f);
    EXPECT_NEAR(upperRight.y, 1334.0f, 0.01f);
}

// The template list and the debug menu start.
namespace {

// Stands in for the debug menu as both a component and the interface through which it is started.
// The test decides when it is ready, and started counts the starts.
class FakeDebugMenu : public engine::Component, public UIEventMachineInterface {
public:
    bool ready = false;
    int started = 0;
    void SetTarget_TemplateAndStart() override { ++started; }
    bool IsReady() override { return ready; }
};

} // namespace

TEST_F(ScreenHost, GetCanvasInPrefabFindsTheFirstCanvasOfTheNamedTemplate) {
    engine::Node* holder = engine::Node::Create("Templates");
    // The templates sit under an inactive holder, so the search has to find canvases on inactive
    // nodes as well.
    holder->SetActive(false);
    engine::Node* a = engine::Node::Create("MessageWindow", holder);
    engine::Node* inner = engine::Node::Create("Canvas_MessageWindow", a);
    auto* innerCanvas = inner->AddComponent<engine::Canvas>();
    engine::Node* b = engine::Node::Create("2ButtonWindow", holder);
    auto* own = b->AddComponent<engine::Canvas>();
    auto* control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
    // One template carries its canvas on a child node, the other on its own node; both have to be
    // found by the template's name.
    control->m_ui_prefabs = {a, b};
    EXPECT_EQ(control->GetCanvasInPrefab("MessageWindow"), innerCanvas);
    EXPECT_EQ(control->GetCanvasInPrefab("2ButtonWindow"), own);
    EXPECT_EQ(control->GetCanvasInPrefab("NoSuchWindow"), nullptr);
}

TEST_F(ScreenHost, KickWaitsForTheDebugMenuToBeReadyThenStartsItAndCallsBack) {
    engine::Node* menuNode = engine::Node::Create("DebugMenu");
    auto* menu = menuNode->AddComponent<FakeDebugMenu>();
    auto* control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
    Step();  // its own first frame, with no first menu set in the scene
    int called = 0;
    control->m_firstMenuName = "DebugMenu";
    control->Kick([&] { ++called; });
    // The menu node is looked up by name during Kick itself. Starting it is what waits, until
    // IsReady gives true.
    EXPECT_EQ(control->m_firstMenu.get(), menuNode);
    Step(3);
    EXPECT_EQ(menu->started, 0);
    EXPECT_EQ(called, 0);
    menu->ready = true;
    // Two steps are enough for the wait to notice the flag, start the menu once and call back
    // once.
    Step(2);
    EXPECT_EQ(menu->started, 1);
    EXPECT_EQ(called, 1);
    control->Hide("");
    EXPECT_FALSE(menuNode->activeSelf());
    control->Show("DebugMenu");
    EXPECT_TRUE(menuNode->activeSelf());
}

TEST_F(ScreenHost, ManagerKickNamesTheFirstMenuAndStartsIt) {
    engine::Node* menuNode = engine::Node::Create("DebugMenu");
    auto* menu = menuNode->AddComponent<FakeDebugMenu>();
    menu->ready = true;
    auto* control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
    // The manager reaches the UIControl in the scene without being handed it. As the menu is
    // already ready, it is started within this call, before any step.
    manager->Kick("DebugMenu");
    EXPECT_EQ(control->m_firstMenuName, "DebugMenu");
    EXPECT_EQ(menu->started, 1);
}

TEST_F(ScreenHost, KickWithoutAMenuCallsBackAtOnce) {
    auto* control = engine::Node::Create("UIControl")->AddComponent<UIControl>();
    int called = 0;
    // No menu name is set, so there is nothing to wait for and the callback runs inside Kick.
    control->Kick([&] { ++called; });
    EXPECT_EQ(called, 1);
}

TEST_F(ScreenHost, SpriteManagerHandsOutListedSpritesAndReportsAnEmptyList) {
    engine::Node* n = engine::Node::Create("Sprites");
    // Kept inactive until both lists are filled, because the manager checks its list when it
    // wakes.
    n->SetActive(false);
    auto* sprites = n->AddComponent<UISpriteManager>();
    sprites->m_sprite_texure_resources = {"UI/Textures/common"};
    // The null entry shows that a lookup by name passes over empty places in the list. A name that
    // is not listed gives null without an error box.
    sprites->m_sprite_list = {nullptr, engine::SpriteRegistry::Get().Get("home_bg"), engine::SpriteRegistry::Get().Get("number_l_00")};
    n->SetActive(true);
    EXPECT_EQ(UISpriteManager::V, sprites);
    EXPECT_EQ(sprites->GetSprite("number_l_00")->name, "number_l_00");
    EXPECT_EQ(sprites->GetSprite("number_l_01"), nullptr);
    EXPECT_TRUE(Errors().empty());

    // This node is active from the start, so the component wakes as soon as it is added, with its
    // list still empty, and reports the error right then.
    engine::Node::Create("EmptySprites")->AddComponent<UISpriteManager>();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Unexpected. {7272B075-E326-4029-B878-39C3985A65EA}"});
}

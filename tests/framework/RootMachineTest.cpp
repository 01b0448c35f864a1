/*
 * Boots the whole game in a test world and checks how the root state machine starts it up, routes
 * events between machines and reports errors. SetUp asks for the boot scene, and Boot steps frames
 * until the root reaches S_EVENT_PROC, the state the routing tests start from. Pushed events are
 * taken up in later frames, so a test pushes, steps a few frames and then reads what the receiving
 * machines recorded. Errors have two separate outlets, the dialog boxes read by BoxTexts and the
 * engine log collected in m_errors, and the tests tell them apart.
 */
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/BaseControl.h"
#include "framework/Debug.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/LayerFrame.h"
#include "framework/MainControl.h"
#include "framework/MainEventMachine.h"
#include "framework/UIMain.h"
#include "model/LogicBeginningOfGameControl.h"
#include "model/LogicCalcControl.h"
#include "model/LogicLeaveControl.h"
#include "model/LogicManpukuParamControl.h"
#include "services/NotificationManager.h"
#include "session/AppScenenManager.h"
#include "session/SceneChain.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"
#include "util/StaticObj.h"

namespace {

// A receiving machine that records the event it sees at each of its steps.
class ReceiverControl : public StateManager {
    HAM_MACHINE(ReceiverControl)
public:
    std::vector<std::string> seen;
    // No transition is requested, so the machine stays in this state and adds one entry per step.
    // A step without a MainStateEvent adds an empty string, which keeps the positions in seen in
    // line with the frames.
    void S_START(bool) {
        auto* e = dynamic_cast<MainStateEvent*>(GetEventManager()->CUR.get());
        seen.push_back(e ? e->name : "");
    }
    void S_END(bool) {}
};

// Steps one machine pair per frame and registers it under a name.
class ReceiverHost : public engine::Component {
public:
    // Registering in the constructor makes the name known as soon as AddComponent returns, before
    // the first Update. The registry gets a pointer, while the pair stays owned by this host.
    explicit ReceiverHost(std::string name) : m_name(std::move(name)) {
        pair = EventMachine::Of<ReceiverControl>();
        pair->Start();
        MainEventMachine::Register(m_name, pair->m_stateManager.get());
    }
    void Update() override { pair->Update(); }
    // The cast is unchecked; it holds because the constructor builds the pair from
    // ReceiverControl.
    ReceiverControl& machine() { return static_cast<ReceiverControl&>(*pair->m_stateManager); }
    std::unique_ptr<EventMachine> pair;

private:
    std::string m_name;
};

// Reads the messages of the open error boxes in canvas order. A child without a node named "Text",
// such as the backdrop, is skipped, so a backdrop and two boxes give two strings, and an empty
// canvas gives an empty vector.
std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    engine::Node* canvas = ErrorDlg::V->m_canvas.get();
    for (int i = 0; i < canvas->childCount(); ++i)
        if (auto* t = HierarchyUtility::FindGameObject(canvas->GetChild(i), "Text"))
            out.push_back(t->GetComponent<engine::Text>()->text);
    return out;
}

} // namespace

class RootMachine : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        SceneChain::RegisterScenes(engine());
        // The load takes effect with the first Step, so until then MainEventMachine::V can be
        // null.
        engine().scenes().LoadScene(AppScenenManager::BOOT);
    }
    // Dereferences V without a check, so a frame must have brought in the boot scene first.
    // root_state() can be asked earlier and answers with an empty string.
    StateManager& root() { return *MainEventMachine::V->m_evmachine->m_stateManager; }
    MainControl& mainControl() { return static_cast<MainControl&>(root()); }
    // Runs frames until the root machine routes events.
    void Boot() {
        // The limit of 100 frames turns a stuck start-up into a failed assertion instead of an
        // endless loop; the regular chain gets there in 16.
        for (int i = 0; i < 100 && root_state() != "S_EVENT_PROC"; ++i) Step();
        ASSERT_EQ(root_state(), "S_EVENT_PROC");
        // Done after the start-up, so that the log is on for the tests that count engine errors,
        // whatever state the start-up left it in.
        engine().log().SetEnabled(true);
    }
    std::string root_state() { return MainEventMachine::V ? root().GetStateName() : ""; }
    std::vector<std::string> EngineErrors() { return m_errors; }
    // Collects errors from the moment of the call on. Calling it after Boot keeps messages of the
    // start-up out of the comparison.
    void CaptureEngineErrors() {
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    std::vector<std::string> m_errors;
};

// Records one sample per frame from three sources and compares each list as a whole, so a state
// that takes a frame more or less shifts the rest and shows up.
TEST_F(RootMachine, RootChainTakesOneFramePerStateAndWaitsForTheErrorDialog) {
    std::vector<std::string> rootStates, baseStates;
    std::vector<bool> dialogReady;
    for (int frame = 0; frame < 17; ++frame) {
        Step();
        rootStates.push_back(root_state());
        // The base machine does not exist during the first three frames; they are recorded as an
        // empty name and as not ready.
        auto* base = mainControl().m_base_mc.get();
        baseStates.push_back(base ? base->GetStateName() : "");
        dialogReady.push_back(base && base->m_errordlg_done);
    }
    const std::vector<std::string> expectedRoot = {
        "S_START", "S_GOTO_POSTBOOT", "S_APP_PREBASE_INIT", "S_BASE_INIT", "S_BASE_INIT", "S_BASE_INIT",
        "S_BASE_INIT", "S_BASE_INIT", "S_BASE_INIT", "S_BASE_INIT", "S_BASE_INIT", "S_BASE_INIT",
        "S_APP_INIT", "S_READY_ALL", "S_UI_MAIN_START", "S_EVENT_PROC", "S_EVENT_PROC"};
    // The root stays in S_BASE_INIT for nine frames, the 4th to the 12th. The base machine reaches
    // S_END in the 12th, and the root moves on to S_APP_INIT one frame later.
    EXPECT_EQ(rootStates, expectedRoot);
    // Kick in the fifth frame; the dialog's callback comes in the sixth, after the root's step,
    // so the seventh step sees it and the eighth enters the next state.
    const std::vector<std::string> expectedBase = {
        "", "", "", "S_START", "S_ERRORDLG_INIT", "S_ERRORDLG_INIT", "S_ERRORDLG_INIT", "S_DEBUG_INIT",
        "S_LOCALPUSH_INIT", "S_FADE_INIT", "S_FRAME_INIT", "S_END", "S_END", "S_END", "S_END", "S_END", "S_END"};
    EXPECT_EQ(baseStates, expectedBase);
    const std::vector<bool> expectedReady = {false, false, false, false, false, true, true, true, true,
                                             true,  true,  true,  true,  true,  true,  true, true};
    EXPECT_EQ(dialogReady, expectedReady);
    // SetUp loaded BOOT, so finding POSTBOOT here shows that the chain changed the scene itself.
    EXPECT_EQ(engine().scenes().activeScene(), AppScenenManager::POSTBOOT);
}

TEST_F(RootMachine, BaseStartUpMakesFadesFrameLogAndPushBridgeAndStartsTheMainFlow) {
    Boot();
    engine::Node* base = StaticObj::V->baseRoot.get();
    // Each fade must exist twice over: as a child of the base root and under its name in the
    // lookup of Fade.
    for (const char* name : {"Fade", "Fade3D", "Fade3Db"}) {
        engine::Node* f = base->Find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NE(Fade::Find(std::string(name)), nullptr);
    }
    EXPECT_EQ(Fade::Find(std::string("Fade"))->m_depth, 40.0f);
    EXPECT_EQ(Fade::Find(std::string("Fade3D"))->m_depth, 10.0f);
    EXPECT_EQ(Fade::Find(std::string("Fade3Db"))->m_fadeColor, engine::Vec4(0, 0, 0, 1));
    ASSERT_NE(base->Find("frame")->GetComponent<LayerFrame>(), nullptr);
    EXPECT_TRUE(base->Find("frame")->GetComponent<LayerFrame>()->initialized());
    ASSERT_NE(NotificationManager::instance, nullptr);
    EXPECT_TRUE(NotificationManager::instance->node()->persistent());
    // The main flow was started by the root machine and runs at UIMain's steps.
    EXPECT_FALSE(UIMain::V->m_stateManager->GetStateName().empty());
    // The registry must hand out the very machine UIMain owns, not a second one of the same kind.
    EXPECT_EQ(MainEventMachine::GetStateManager("UIMainControl"), UIMain::V->m_stateManager);
    // The background logic lives on the persistent root and has published itself.
    ASSERT_NE(LogicLeaveControl::V, nullptr);
    ASSERT_NE(LogicManpukuParamControl::V, nullptr);
    // Comparing the nodes proves that the logic components sit on the one StaticObj node rather
    // than on nodes of their own.
    EXPECT_EQ(LogicLeaveControl::V->node(), StaticObj::V->node());
    EXPECT_EQ(LogicManpukuParamControl::V->node(), StaticObj::V->node());
    ASSERT_NE(LogicCalcControl::V, nullptr);
    ASSERT_NE(LogicBeginningOfGameControl::V, nullptr);
    EXPECT_EQ(LogicCalcControl::V->node(), StaticObj::V->node());
    EXPECT_EQ(LogicBeginningOfGameControl::V->node(), StaticObj::V->node());
    EXPECT_EQ(std::string(LogicCalcControl::V->m_curfunc.name), "S_WAITREQ");
}

// Removes the node one frame after the boot scene arrives, well before S_FRAME_INIT, which comes
// in the 11th frame. The assertion inside Boot is the actual check.
TEST_F(RootMachine, StartUpCompletesWithoutAFrameNode) {
    Step();  // the boot scene arrives
    engine::Node::DestroyImmediate(StaticObj::V->baseRoot->Find("frame"));
    Boot();
}

TEST_F(RootMachine, EventForARegisteredReceiverGoesToItAlone) {
    Boot();
    auto* named = engine::Node::Create("named")->AddComponent<ReceiverHost>("NamedControl");
    auto* owner = engine::Node::Create("owner")->AddComponent<ReceiverHost>("OwnerControl");
    // The event carries both an owning machine and a receiver name. The name wins, and the owner
    // must not get a copy.
    MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(owner->pair->m_stateManager.get()),
                                   std::string("NamedControl"), "Button_Eat");
    Step(3);
    EXPECT_NE(std::find(named->machine().seen.begin(), named->machine().seen.end(), "Button_Eat"), named->machine().seen.end());
    EXPECT_EQ(std::count(owner->machine().seen.begin(), owner->machine().seen.end(), "Button_Eat"), 0);
}

// An unknown name falls back to the owner, exactly once, and the failure is shown to the player in
// a box.
TEST_F(RootMachine, UnknownReceiverIsReportedAndTheOwnerGetsTheEvent) {
    Boot();
    auto* owner = engine::Node::Create("owner")->AddComponent<ReceiverHost>("OwnerControl");
    MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(owner->pair->m_stateManager.get()),
                                   std::string("NobodyControl"), "Button_Eat");
    Step(3);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Unexpected! { 94D48381 - D469 - 4299 - 9FA4 - 85EFCBF7B057}"}));
    EXPECT_EQ(std::count(owner->machine().seen.begin(), owner->machine().seen.end(), "Button_Eat"), 1);
}

// The first event names a plain node, which is no machine, and the second has no object at all.
// Neither may leave a trace in the boxes or in the engine log.
TEST_F(RootMachine, EventWithoutReceiverOrOwningMachineIsDroppedSilently) {
    Boot();
    CaptureEngineErrors();
    engine::Node* plain = engine::Node::Create("plain");
    MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(plain), std::nullopt, "Button_X");
    MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, nullptr, std::nullopt, "Button_Y");
    Step(3);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(EngineErrors().empty());
}

TEST_F(RootMachine, ThreeEventsOfOneFrameAreRoutedOverThreeFramesInOrder) {
    Boot();
    auto* owner = engine::Node::Create("owner")->AddComponent<ReceiverHost>("OwnerControl");
    engine::Ref<engine::Object> control(owner->pair->m_stateManager.get());
    for (const char* n : {"Button_1", "Button_2", "Button_3"})
        MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, control, std::nullopt, n);
    // Cleared after the pushes but before the first step, so the positions below count from the
    // first frame that can route anything.
    owner->machine().seen.clear();
    // Two frames more than there are events, which leaves room for a delay before the first one
    // arrives.
    Step(5);
    std::vector<std::string> got;
    for (auto& s : owner->machine().seen)
        if (!s.empty()) got.push_back(s);
    EXPECT_EQ(got, (std::vector<std::string>{"Button_1", "Button_2", "Button_3"}));
    // One per frame: no frame saw two events, and the three came in consecutive frames.
    const auto& seen = owner->machine().seen;
    auto first = std::find(seen.begin(), seen.end(), "Button_1") - seen.begin();
    // Guards the two subscripts below. If "Button_1" is absent, first equals the size and the
    // assertion fails as well; with five entries it may be at most 2.
    ASSERT_LT(first + 2, static_cast<long>(seen.size()));
    EXPECT_EQ(seen[static_cast<size_t>(first) + 1], "Button_2");
    EXPECT_EQ(seen[static_cast<size_t>(first) + 2], "Button_3");
}

TEST_F(RootMachine, RegistryRefusesDuplicatesAndAbsentRevokesInTheEngineLogOnly) {
    Boot();
    CaptureEngineErrors();
    StateManager* first = MainEventMachine::GetStateManager("UIMainControl");
    // Lives on the stack of this test, which works because the refused registration keeps no
    // pointer to it.
    ReceiverControl other;
    MainEventMachine::Register("UIMainControl", &other);
    MainEventMachine::Revoke("NeverRegistered");
    EXPECT_EQ(MainEventMachine::GetStateManager("UIMainControl"), first);
    // The refused Register and the Revoke of an absent name report the same text, hence two equal
    // entries.
    EXPECT_EQ(EngineErrors(), (std::vector<std::string>(2, "Unexpected! {1F67C4A2-3538-4645-9E39-C7BB7207B4E2}")));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(MainEventMachine::GetEventManager("NeverRegistered"), nullptr);
}

// The player closes error boxes by tapping their OK buttons on the screen, newest first.
TEST_F(RootMachine, TappingOkClosesTheNewestBoxAndTheLastOneTakesTheBackdropAlong) {
    Boot();
    Debug::LogError("Unexpected! {E1C39FEF-1036-4B96-A84D-480F4719A873}");
    Debug::LogError("second");
    Step();
    engine::Node* canvas = ErrorDlg::V->m_canvas.get();
    // The finger goes down in one frame and up in the next, which makes the click.
    auto tapOkOf = [&](int child) {
        engine::Node* ok = HierarchyUtility::FindGameObject(canvas->GetChild(child), "Button_OK");
        ASSERT_NE(ok, nullptr);
        const auto centre = engine::ScreenCenterOf(*ok->GetComponent<engine::RectTransform>());
        // The centre is optional, so it is checked before it is dereferenced for the tap.
        ASSERT_TRUE(centre.has_value());
        engine::Input::Get().Tap(*centre);
        Step();
        // The count fits because the tapped box is the last child: with the backdrop at 0 and
        // boxes at 1 and 2, tapping child 2 must still leave three children after the press.
        EXPECT_EQ(canvas->childCount(), child + 1) << "a press alone closes nothing";
        Step();
    };
    const std::string first = "Unexpected! {E1C39FEF-1036-4B96-A84D-480F4719A873}";
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{first, "second"}));
    tapOkOf(2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{first});
    // Gives the watch routine several frames in which it could wrongly take the backdrop away
    // while a box is open.
    Step(3);
    ASSERT_EQ(canvas->childCount(), 2) << "the backdrop stays under the box that is left";
    EXPECT_EQ(canvas->GetChild(0)->name(), ErrorDlg::errorpanelname);
    tapOkOf(1);
    EXPECT_TRUE(BoxTexts().empty());
    // The watch routine removes the backdrop once no box is left, in that frame's routine step.
    EXPECT_EQ(canvas->childCount(), 0);
}

TEST_F(RootMachine, FirstSceneLoadsBootOnItsFourthFrame) {
    SceneChain::RegisterScenes(engine());
    // SetUp has already asked for BOOT, but no frame has run since. The checks below show that the
    // scene asked for here is the one that arrives.
    SceneChain::Begin(engine());
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(engine().scenes().activeScene(), std::string(SceneChain::FIRST)) << frame;
    }
    // A load shows as the active scene one step after it is asked for, so BOOT appears in the
    // fifth.
    Step();
    EXPECT_EQ(engine().scenes().activeScene(), std::string(AppScenenManager::BOOT));
}

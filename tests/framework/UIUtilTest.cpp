#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILoading.h"
#include "framework/UIManager.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "tests/support/TestWorld.h"
#include "tutorial/UITutoWinControl.h"
#include "util/HierarchyUtility.h"

using engine::Node;

namespace {

// Stand-ins for the windows, which come with their own classes: each keeps what the service
// layer writes into it, and the test closes it as a window does (calls m_kickcb once, then
// clears it).
class StandInMsgwin : public StateManager, public UIMsgwinInterface {
    HAM_MACHINE(StandInMsgwin)
public:
    std::string text;
    bool shown = false;
    // Starts as true, so that ShowNoBtnwin has to switch the button off and HideNoBtnwin has to
    // bring it back.
    bool btnShown = true;
    void TSet_Text_MessageWindow(const std::string& s) override { text = s; }
    void show(bool b) override { shown = b; }
    void show_btn(bool b) override { btnShown = b; }
    void S_START(bool) {}
    void S_END(bool) {}
};

class StandIn2Btnwin : public StateManager, public UI2BtnwinInterface {
    HAM_MACHINE(StandIn2Btnwin)
public:
    std::string text;
    void TSet_Text_MessageWindow(const std::string& s) override { text = s; }
    void S_START(bool) {}
    void S_END(bool) {}
};

class StandInWarnwin : public StateManager, public UIWarnwinInterface {
    HAM_MACHINE(StandInWarnwin)
public:
    std::vector<UIUtil::TEXTDATA> lines;
    void TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) override { lines = td; }
    void S_START(bool) {}
    void S_END(bool) {}
};

class StandInOnesan : public StateManager, public UIOnesanInterface {
    HAM_MACHINE(StandInOnesan)
public:
    int hides = 0;
    bool waiting = false;
    void hide() override { ++hides; }
    bool IsWaitingEvent() override { return waiting; }
    void S_START(bool) {}
    void S_END(bool) {}
};

// A main flow that can be put in its special-menu state.
class StandInMain : public StateManager {
    HAM_MACHINE(StandInMain)
public:
    void S_START(bool) {}
    void S_SPECIAL(bool) {}
    void S_END(bool) {}
    // Goto asks for the state and update carries out the change, so GetStateName is right as soon
    // as this returns.
    void EnterSpecial() {
        Goto(ST(S_SPECIAL));
        update();
    }
};

// Closes a window as the window itself does.
void Close(UIKickInterface& w, const std::string& button) {
    ASSERT_TRUE(static_cast<bool>(w.m_kickcb)) << "the window was not kicked";
    w.m_kickcb(button);
    w.m_kickcb = nullptr;
}

// The persistent root with its routine host, the stand-in windows registered under the windows'
// names, and the engine's error lines (the error dialog is not up in these tests).
class Modal : public TestWorld {
protected:
    void SetUp() override {
        // The base world comes first, since the nodes and the log used below belong to it.
        TestWorld::SetUp();
        Node* root = Node::Create("Static");
        root->MarkPersistent();
        G::static_obj = root;
        // A bare component is enough as host: the modal routines run on it, and stopping its
        // routines ends them all.
        G::mono = root->AddComponent<engine::Component>();
        MainEventMachine::Register("UIMsgwinControl", &msg);
        MainEventMachine::Register("UI2BtnwinControl", &two);
        MainEventMachine::Register("UIWarnwinControl", &warn);
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }

    std::vector<std::string> Stack() const { return G::current_ui_list(); }

    StandInMsgwin msg;
    StandIn2Btnwin two;
    StandInWarnwin warn;
    std::vector<std::string> errors;
};

}  // namespace

// Only "Button_NO", the left button, answers true. The right button and the closing button both
// answer false, so a caller can't tell these two apart.
TEST_F(Modal, Show2btnwin2AnswersWhetherTheLeftButtonClosedIt) {
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{"Button_NO", true}, Case{"Button_YES", false}, Case{"Button_WindowClose", false}}) {
        std::optional<bool> answer;
        UIUtil::Show2btnwin2("Buy it?", std::string("CANCEL"), std::string("OK"), [&](bool b) { answer = b; });
        EXPECT_EQ(two.text, "Buy it?");
        EXPECT_EQ(two.m_textL, std::optional<std::string>("CANCEL"));
        EXPECT_EQ(two.m_textR, std::optional<std::string>("OK"));
        // Frames that pass with the window still open must not produce an answer.
        Step(2);
        EXPECT_FALSE(answer.has_value()) << "answered before the window closed";
        Close(two, c.button);
        Step();
        EXPECT_EQ(answer, std::optional<bool>(c.answer)) << c.button;
    }
    EXPECT_TRUE(errors.empty());
}

// Unlike Show2btnwin2 this variant gives the caller the raw button name. A caption left out stays
// without a value and an empty one stays an empty string, so the window can tell them apart.
TEST_F(Modal, Show2btnwinHandsOnTheButtonNameAndTheCaptionsAsGiven) {
    std::string name;
    UIUtil::Show2btnwin("Really?", std::nullopt, std::string(""), [&](const std::string& n) { name = n; });
    EXPECT_FALSE(two.m_textL.has_value());
    EXPECT_EQ(two.m_textR, std::optional<std::string>(""));
    Close(two, "Button_YES");
    Step();
    EXPECT_EQ(name, "Button_YES");
}

// The name is lower-cased and searched for "yes": "Button_yEs2" becomes "button_yes2" and answers
// true. Here true means agreement, the reverse of Show2btnwin2, where true stands for the left
// button "Button_NO".
TEST_F(Modal, ShowWarnwinAnswersWhetherTheLowerCasedNameContainsYes) {
    struct Case {
        const char* button;
        bool answer;
    };
    const std::vector<UIUtil::TEXTDATA> lines = {{"first", 0, engine::Vec4(0.0f)},
                                                 {"second", 40, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f)}};
    for (const Case& c :
         {Case{"Button_YES", true}, Case{"Button_yEs2", true}, Case{"Button_NO", false}, Case{"Button_Exit", false}}) {
        std::optional<bool> answer;
        UIUtil::ShowWarnwin(lines, [&](bool b) { answer = b; });
        ASSERT_EQ(warn.lines.size(), 2u);
        EXPECT_EQ(warn.lines[1].text, "second");
        EXPECT_EQ(warn.lines[1].fontsize, 40);
        Close(warn, c.button);
        Step();
        EXPECT_EQ(answer, std::optional<bool>(c.answer)) << c.button;
    }
}

// The entry is pushed within the call itself, before any frame runs, and popped by the time the
// answer has arrived. While it lies on top IsHome is false, and afterwards the screen below is in
// front again.
TEST_F(Modal, EachModalWindowIsOnTheCurrentUIStackWhileItIsOpen) {
    struct Case {
        const char* window;
        std::function<void(std::function<void()>)> open;
        UIKickInterface* w;
    };
    const std::vector<Case> cases = {
        {"UIMsgwinControl", [](std::function<void()> done) { UIUtil::ShowMsgwin("hello", done); }, &msg},
        {"UI2BtnwinControl",
         [](std::function<void()> done) {
             UIUtil::Show2btnwin("q", std::nullopt, std::nullopt, [done](const std::string&) { done(); });
         },
         &two},
        {"UI2BtnwinControl",
         [](std::function<void()> done) {
             UIUtil::Show2btnwin2("q", std::nullopt, std::nullopt, [done](bool) { done(); });
         },
         &two},
        {"UIWarnwinControl", [](std::function<void()> done) { UIUtil::ShowWarnwin({}, [done](bool) { done(); }); },
         &warn},
    };
    // An entry below the window shows that exactly one name is popped and the home screen
    // survives.
    G::current_ui_push("UIHomeControl");
    for (const Case& c : cases) {
        int answered = 0;
        c.open([&] { ++answered; });
        EXPECT_EQ(Stack(), (std::vector<std::string>{"UIHomeControl", c.window}));
        EXPECT_FALSE(UIUtil::IsHome());
        Step(3);
        EXPECT_EQ(G::current_ui(), std::optional<std::string>(c.window));
        Close(*c.w, "Button_YES");
        Step();
        EXPECT_EQ(answered, 1) << c.window;
        EXPECT_EQ(Stack(), std::vector<std::string>{"UIHomeControl"}) << c.window;
        EXPECT_TRUE(UIUtil::IsHome());
    }
}

TEST_F(Modal, ShowMsgwinSetsTheTextAndCallsBackOnceAfterTheWindowCloses) {
    int answered = 0;
    UIUtil::ShowMsgwin("Saved.", [&] { ++answered; });
    EXPECT_EQ(msg.text, "Saved.");
    Close(msg, "Button_WindowClose");
    // Further frames after the answer check that the callback does not run again.
    Step(3);
    EXPECT_EQ(answered, 1);
    // Without a callback the window still opens and closes its stack entry.
    UIUtil::ShowMsgwin("Again.");
    EXPECT_EQ(G::current_ui(), std::optional<std::string>("UIMsgwinControl"));
    Close(msg, "Button_WindowClose");
    Step();
    EXPECT_TRUE(Stack().empty());
}

// A window is taken while its m_kickcb is set. A refused request logs one error and leaves the
// text, the stack and the first caller's callback untouched; its own callback is dropped and not
// kept for later.
TEST_F(Modal, ASecondRequestWhileTheWindowIsOpenIsRefused) {
    int first = 0, second = 0;
    UIUtil::ShowMsgwin("first", [&] { ++first; });
    UIUtil::ShowMsgwin("second", [&] { ++second; });
    EXPECT_EQ(errors, std::vector<std::string>{"Unexpected! {398C522E-AC1A-47F7-8DA5-1BE0B5FFB2BA} UIMsgwinControl"});
    EXPECT_EQ(msg.text, "first");
    EXPECT_EQ(Stack(), std::vector<std::string>{"UIMsgwinControl"});
    Close(msg, "Button_WindowClose");
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Stack().empty());

    // A window kicked by someone else counts as open too.
    two.m_kickcb = [](const std::string&) {};
    UIUtil::Show2btnwin2("q", std::nullopt, std::nullopt, [&](bool) { ++second; });
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(Stack().empty());

    // Once closed the window serves the next request, even one made from the answer itself.
    UIUtil::ShowMsgwin("third", [&] { UIUtil::ShowMsgwin("fourth", [&] { ++first; }); });
    Close(msg, "Button_WindowClose");
    Step();
    EXPECT_EQ(msg.text, "fourth");
    Close(msg, "Button_WindowClose");
    Step();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(errors.size(), 2u);
}

// The caller gets no answer at all, not even false, so code that waits for one would wait on. The
// stack must stay empty, as no closing window would ever pop an entry.
TEST_F(Modal, AWindowThatIsNotRegisteredIsReportedAndNeverAnswers) {
    MainEventMachine::Revoke("UIWarnwinControl");
    bool answered = false;
    UIUtil::ShowWarnwin({}, [&](bool) { answered = true; });
    Step(3);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(errors, std::vector<std::string>{"Unexpected! {64E38AAC-CC2E-4891-99BF-A3F63F56CDD2} UIWarnwinControl"});
}

TEST_F(Modal, ARoutineStoppedOnTheWayLeavesTheStackAsItWas) {
    UIUtil::ShowMsgwin("bye");
    EXPECT_EQ(Stack(), std::vector<std::string>{"UIMsgwinControl"});
    // No Step follows: stopping the routine takes its entry off the stack at once, though it never
    // reached its end. The kick stays in the window, which is why it is cleared by hand below.
    G::mono->StopAllRoutines();
    EXPECT_TRUE(Stack().empty());
    // The window is free again for a new request once its old kick is gone.
    msg.m_kickcb = nullptr;
    UIUtil::ShowMsgwin("again");
    EXPECT_TRUE(errors.empty());
}

// The notice is written straight into the message window, without a kick and without a stack
// entry. So it has no answer, IsHome stays true, and it stays up until HideNoBtnwin, which also
// restores the button for the next ordinary message.
TEST_F(Modal, ShowNoBtnwinShowsANoticeThatTheStackAndTheMachineDoNotSee) {
    G::current_ui_push("UIHomeControl");
    UIUtil::ShowNoBtnwin("Please wait");
    EXPECT_EQ(msg.text, "Please wait");
    EXPECT_TRUE(msg.shown);
    EXPECT_FALSE(msg.btnShown);
    EXPECT_FALSE(static_cast<bool>(msg.m_kickcb));
    EXPECT_TRUE(UIUtil::IsHome());
    Step(3);
    EXPECT_TRUE(msg.shown);
    UIUtil::HideNoBtnwin();
    EXPECT_FALSE(msg.shown);
    EXPECT_TRUE(msg.btnShown);
    EXPECT_EQ(Stack(), std::vector<std::string>{"UIHomeControl"});
}

TEST_F(Modal, OnesanShowKicksTheGuideAndAnswersWhetherNextClosedIt) {
    bool answered = false;
    // Without a registered guide the three calls do nothing. The failed lookup is not remembered:
    // the guide registered below is found.
    UIUtil::Onesan_show(
        "hi", true, [&](bool) { answered = true; }, true, false);  // no guide yet: nothing
    UIUtil::Onesan_hide();
    UIUtil::Onesan_abort_hide();
    EXPECT_FALSE(answered);

    StandInOnesan guide;
    MainEventMachine::Register("UIOnesanControl", &guide);
    EXPECT_EQ(UIUtil::m_uionesansm(), &guide);
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{"Button_TutorialTextNext", true}, Case{"Button_TutorialTextBack", false},
                          Case{"Button_Exit", false}, Case{"", false}}) {
        std::optional<bool> answer;
        UIUtil::Onesan_show(
            "page", false, [&](bool b) { answer = b; }, true, false);
        // The last two arguments arrive as m_bLeft and m_bRight.
        EXPECT_EQ(guide.m_msg, "page");
        EXPECT_TRUE(guide.m_bLeft);
        EXPECT_FALSE(guide.m_bRight);
        // No Step is needed here: the guide's callback answers directly inside Close, whereas the
        // modal windows answer through a routine. The guide also never enters the stack. Only the
        // "Next" button answers true, and an empty name counts as false.
        Close(guide, c.button);
        EXPECT_EQ(answer, std::optional<bool>(c.answer)) << c.button;
    }
    EXPECT_TRUE(Stack().empty());

    UIUtil::Onesan_hide();
    EXPECT_EQ(guide.hides, 1);
    UIUtil::Onesan_abort_hide();
    EXPECT_FALSE(guide.m_abort);  // not waiting for a button: no abort
    // An abort is accepted only while the guide waits for a button; the call before this one left
    // m_abort unset.
    guide.waiting = true;
    UIUtil::Onesan_abort_hide();
    EXPECT_TRUE(guide.m_abort);
}

TEST_F(Modal, ShowTutoWinOpensTheTutorialWindowAndLeavesTheStackAlone) {
    // The texts have to be loaded and a language chosen before the window opens, because its
    // button captions are taken from TP.
    TP::CreateList();
    TP::Lang(Lang::ENG);
    // The tutorial window itself, on a ready-made panel below the persistent root.
    Node* panel = Node::Create("Panel_TutorialWindow", G::static_obj.get());
    Node* box = Node::Create("Image_TutorialWindow", panel);
    auto* message = Node::Create("Text_Tutorial", box)->AddComponent<engine::Text>();
    for (const char* name : {"Button_YES", "Button_NO"}) {
        Node* b = Node::Create(name, panel);
        b->AddComponent<engine::Button>();
        // Skipping the 7 characters of "Button_" turns "Button_YES" into "Text_YES", the name
        // under which the caption is looked up below.
        Node::Create(std::string("Text_") + (name + 7), b)->AddComponent<engine::Text>();
    }
    bool created = false;
    UICmnEventMachine* host =
        UICmnEventMachine::Create(Node::Create("Hosts"), "UITutoWinControl", [&] { created = true; });
    // The machine has to reach S_WAIT_KICK before ShowTutoWin is called. On the way it hides its
    // panel, publishes itself as UITutoWinControl::V and runs the created callback.
    host->Kick();
    Step(3);
    EXPECT_TRUE(created);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(UITutoWinControl::V, host->m_statemachine);
    EXPECT_EQ(host->m_statemachine->GetStateName(), "S_WAIT_KICK");

    G::current_ui_push("UIHomeControl");
    int answered = 0;
    UIUtil::ShowTutoWin("Let's feed it.", [&] { ++answered; });
    // The message is in place right after the call, while the panel becomes active only as the
    // machine runs. The stack keeps the home screen on top, unlike with the modal windows.
    EXPECT_EQ(message->text, "Let's feed it.");
    EXPECT_EQ(Stack(), std::vector<std::string>{"UIHomeControl"});
    Step(3);
    EXPECT_TRUE(panel->activeSelf());
    // Rules out that the two caption checks below pass with the bare key as text.
    EXPECT_NE(TP::Get(TID::g_yes), "g_yes");
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "Text_YES")->GetComponent<engine::Text>()->text,
              TP::Get(TID::g_yes));
    EXPECT_EQ(HierarchyUtility::FindGameObject(panel, "Text_NO")->GetComponent<engine::Text>()->text,
              TP::Get(TID::g_no));

    // The router hands the press to the window's queue.
    StateManager* window = host->m_statemachine;
    // The press goes into the window's own queue and takes effect in the next frames, when the
    // machine hides its panel, answers once and waits for another kick.
    window->GetEventManager()->Push(
        std::make_shared<MainStateEvent>(MainStateEventId::UI_BUTTON, window, std::nullopt, "Button_YES"));
    Step(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(Stack(), std::vector<std::string>{"UIHomeControl"});
    EXPECT_EQ(window->GetStateName(), "S_WAIT_KICK");
    EXPECT_TRUE(errors.empty());
}

// --- Registry, events and the whole UI.

TEST_F(Modal, SetFieldSetsAFieldTheMachineLetsSetAndReportsTheRest) {
    UIHomeControl home;
    // A name that is not registered is passed over in silence, while a registered machine that
    // refuses the field is reported.
    UIUtil::SetField("UIHomeControl", "m_abort", true);  // not registered yet: nothing
    EXPECT_FALSE(home.m_abort);
    EXPECT_TRUE(errors.empty());
    MainEventMachine::Register("UIHomeControl", &home);
    UIUtil::SetField("UIHomeControl", "m_abort", true);
    EXPECT_TRUE(home.m_abort);
    EXPECT_TRUE(errors.empty());
    // Three refusals: an int for a bool field, which is not converted, so m_abort stays true; a
    // field that the home screen does not let set; and a machine that has no such field to set.
    UIUtil::SetField("UIHomeControl", "m_abort", 0);
    UIUtil::SetField("UIHomeControl", "m_panel", true);
    UIUtil::SetField("UIMsgwinControl", "m_abort", true);
    EXPECT_TRUE(home.m_abort);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Unexpected! {2C41EB81-1869-43BC-8CF1-0AA8A1546509} UIHomeControl.m_abort",
                                        "Unexpected! {2C41EB81-1869-43BC-8CF1-0AA8A1546509} UIHomeControl.m_panel",
                                        "Unexpected! {2C41EB81-1869-43BC-8CF1-0AA8A1546509} UIMsgwinControl.m_abort"}));
}

TEST_F(Modal, LookupsFindScreensByTheirClassNames) {
    EXPECT_EQ(UIUtil::GetHomeControl(), nullptr);
    EXPECT_EQ(UIUtil::GetMainControl(), nullptr);
    EXPECT_EQ(UIUtil::GetARControl(), nullptr);
    UIHomeControl home;
    StandInMain main;
    MainEventMachine::Register("UIHomeControl", &home);
    MainEventMachine::Register("UIMainControl", &main);
    MainEventMachine::Register("UIARControl", &msg);
    EXPECT_EQ(UIUtil::GetHomeControl(), &home);
    EXPECT_EQ(UIUtil::GetMainControl(), &main);
    // The AR lookup hands out whatever machine has the name, here a message window. The home
    // lookup also checks the class, as the lines below show.
    EXPECT_EQ(UIUtil::GetARControl(), &msg);
    // A machine of another class under the home screen's name is not the home screen.
    MainEventMachine::Revoke("UIHomeControl");
    MainEventMachine::Register("UIHomeControl", &msg);
    EXPECT_EQ(UIUtil::GetHomeControl(), nullptr);

    EXPECT_FALSE(UIUtil::IsShowingSpecialButtons());
    // The answer comes from the state of the machine registered as UIMainControl, not from the
    // stack, which is empty here.
    main.EnterSpecial();
    EXPECT_TRUE(UIUtil::IsShowingSpecialButtons());

    Node* ready = Node::Create("Panel_MessageWindow", Node::Create("UI", G::static_obj.get()));
    // The panel is looked up as "Panel_" plus the name, below the UI node of the persistent root;
    // one that does not exist gives null.
    EXPECT_EQ(UIUtil::checkUIPanel("MessageWindow"), ready);
    EXPECT_EQ(UIUtil::checkUIPanel("WarningWindow"), nullptr);
    EXPECT_EQ(UIUtil::GetCanvasInPrefab("MessageWindow"), nullptr);  // no template list in the scene
}

// Only the top name counts, and it has to be the one belonging to the question. Any other screen
// makes all three false, and so does an empty stack for IsHome.
TEST_F(Modal, TheCurrentUIStackAnswersWhichScreenIsInFront) {
    struct Case {
        const char* top;
        bool home, album, special;
    };
    for (const Case& c : {Case{"UIHomeControl", true, false, false}, Case{"UIAlbumControl", false, true, false},
                          Case{"UISpecialControl", false, false, true}, Case{"UIShopControl", false, false, false}}) {
        G::current_ui_push(c.top);
        EXPECT_EQ(UIUtil::IsHome(), c.home) << c.top;
        EXPECT_EQ(UIUtil::IsAlbum(), c.album) << c.top;
        EXPECT_EQ(UIUtil::IsSpecial(), c.special) << c.top;
        G::current_ui_pop();
    }
    EXPECT_FALSE(UIUtil::IsHome());
}

TEST_F(Modal, EventsGoToTheMainQueueOrAreDropped) {
    UIUtil::PushEvent_BUTTON(&msg, "Button_Eat", std::nullopt);  // no main event machine: dropped
    UIUtil::PushEvent(MainStateEventId::UI_SLIDER, &msg, std::nullopt, "/Canvas/Slider", 0.5f);
    auto* mem = Node::Create("Main")->AddComponent<MainEventMachine>();
    // The machine is switched off and the test moves the queue on by hand, so no event is taken
    // before it can be looked at.
    mem->SetEnabled(false);
    EventManager* q = mem->m_evmanager();
    // The two events pushed before the machine existed were dropped, not held back for it.
    EXPECT_FALSE(q->existEvent());

    UIUtil::PushEvent_BUTTON(&msg, "Button_Eat", engine::Vec3(1.0f, 2.0f, 0.0f));
    UIUtil::PushEvent(MainStateEventId::UI_INPUTFIELD_END, &two, std::string("UIOptionControl"), "/Canvas/Name",
                      std::string("Hamu"));
    // Each Update makes the next waiting event the current one, in the order of the pushes: first
    // the button, then the input field.
    q->Update();
    MainStateEvent* button = UIUtil::GetStateEvent(q);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, MainStateEventId::UI_BUTTON);
    EXPECT_EQ(button->control.get(), &msg);
    EXPECT_FALSE(button->sendto.has_value());
    EXPECT_EQ(button->pos, std::optional<engine::Vec3>(engine::Vec3(1.0f, 2.0f, 0.0f)));
    q->Update();
    MainStateEvent* field = UIUtil::GetStateEvent(q);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->sendto, std::optional<std::string>("UIOptionControl"));
    EXPECT_EQ(std::get<std::string>(field->obj), "Hamu");
    EXPECT_FALSE(field->pos.has_value());

    // A machine's own queue, and an event that is no UI event.
    auto pair = EventMachine::Of<StandInMain>();
    pair->m_eventManager->Push(std::make_shared<engine::Object>());
    pair->m_eventManager->Update();
    // The current event is a plain Object and not a MainStateEvent, so the answer is null instead
    // of a wrong cast.
    EXPECT_EQ(UIUtil::GetStateEvent(pair->m_stateManager.get()), nullptr);
    // The cast selects the overload for a machine; a null machine gives null.
    EXPECT_EQ(UIUtil::GetStateEvent(static_cast<StateManager*>(nullptr)), nullptr);
}

TEST_F(Modal, WholeUIOperationsReachTheManagerCameraAndLoadingPanel) {
    Node* ui = Node::Create("UIManager", G::static_obj.get());
    // Kept inactive until the group and the camera are set, so the manager does not start without
    // them.
    ui->SetActive(false);
    auto* manager = ui->AddComponent<UIManager>();
    Node* groupNode = Node::Create("Canvas", ui);
    auto* group = groupNode->AddComponent<engine::CanvasGroup>();
    auto* camera = Node::Create("UICamera", ui)->AddComponent<engine::Camera>();
    manager->m_canvasGroup = group;
    manager->m_camera = camera;
    ui->SetActive(true);

    UIUtil::FadeHide();
    EXPECT_EQ(group->alpha, 0.0f);
    UIUtil::FadeShowImidiate();
    EXPECT_EQ(group->alpha, 1.0f);
    // Sets alpha back to 0 first, otherwise the check after FadeIn would pass on the 1 left from
    // above. A fade of 0 seconds is finished within the call.
    UIUtil::FadeHideImidiate();
    UIUtil::FadeIn(0.0f);
    EXPECT_EQ(group->alpha, 1.0f);
    UIUtil::ShowCanvas(false);
    EXPECT_FALSE(groupNode->activeSelf());
    UIUtil::ShowCanvas(true);

    EXPECT_EQ(G::ui_cam(), camera);
    UIUtil::UICameraOnOff(false);
    EXPECT_FALSE(camera->enabled());
    UIUtil::UICameraOnOff(true);
    EXPECT_TRUE(camera->enabled());

    // The loading panel: copied onto its canvas and stretched over it when it starts.
    UIUtil::ShowLoading(true);  // not started yet: nothing
    Node* tpl = Node::Create("LoadingTemplate");
    tpl->SetActive(false);
    Node* source = Node::Create("Panel", tpl);
    auto* sourceRect = source->AddComponent<engine::RectTransform>();
    sourceRect->anchorMin = engine::Vec2(0.0f);
    sourceRect->anchorMax = engine::Vec2(1.0f);
    // With stretched anchors this leaves the source 40 units smaller than its parent. The zero
    // offsets checked below show that the copy was fitted to the whole canvas and did not keep
    // this size.
    sourceRect->sizeDelta = engine::Vec2(-40.0f);
    Node* loadingCanvas = Node::Create("LoadingCanvas");
    auto* canvas = loadingCanvas->AddComponent<engine::Canvas>();
    auto* loading = Node::Create("Loading")->AddComponent<UILoading>();
    loading->m_panel_template = tpl;
    loading->m_canvas = canvas;
    // The loading panel starts in this frame, so its template and canvas have to be set before.
    // Starting makes the copy, hides the canvas and sets UILoading::V, through which ShowLoading
    // then works.
    Step();
    EXPECT_EQ(UILoading::V, loading);
    EXPECT_FALSE(loadingCanvas->activeSelf());
    ASSERT_EQ(loadingCanvas->childCount(), 1);
    const engine::RectTransform* copy = engine::RectOf(loadingCanvas->GetChild(0));
    EXPECT_EQ(copy->offsetMin(), engine::Vec2(0.0f));
    EXPECT_EQ(copy->offsetMax(), engine::Vec2(0.0f));
    UIUtil::ShowLoading(true);
    EXPECT_TRUE(loadingCanvas->activeSelf());
    UIUtil::ShowLoading(false);
    EXPECT_FALSE(loadingCanvas->activeSelf());
}

// Five frames pass but a single error line is expected, so the report is not repeated while the
// machine stays in S_COPY. It does not go on to S_WAIT_KICK without a panel.
TEST_F(Modal, ATutorialWindowWithoutPanelOrTemplateReportsItOnceAndWaits) {
    UICmnEventMachine* host = UICmnEventMachine::Create(Node::Create("Hosts"), "UITutoWinControl", nullptr);
    host->Kick();
    Step(5);
    EXPECT_EQ(errors, std::vector<std::string>{"Unexpected! {1545AC38-93E8-4AD2-9A3F-73768AE01928} TutorialWindow"});
    EXPECT_EQ(host->m_statemachine->GetStateName(), "S_COPY");
}

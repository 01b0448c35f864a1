/*
 * Follows the message window's state machine frame by frame, from loading and copying its
 * template, or taking over a ready-made panel, to waiting for a kick. Assigning m_kickcb is the
 * kick: two steps later the panel is up, and the next button event is passed to the callback by
 * name, after which the panel hides and the callback is cleared. Most tests start from Ready,
 * which leaves the window in S_WAIT_KICK, and then either Send an event straight to the control or
 * Press the real button. The timing matters, because events sent before the wait for a press are
 * dropped.
 */
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/ui/Button.h"
#include "framework/UIMsgwinControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class MsgWindow : public UIWindowTestWorld {
protected:
    // The window built from its template and waiting for a kick.
    UIMsgwinControl* Ready() {
        // The template has to be in place before the first step, since that is when the machine
        // loads it.
        AddTemplate("MessageWindow");
        UIMsgwinControl* w = Create<UIMsgwinControl>("UIMsgwinControl");
        // Five steps cover S_LOAD, S_COPY, S_CREATE_DONE, S_HIDE1 and S_WAIT_KICK, one frame each.
        Step(5);
        EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
        return w;
    }
    engine::Node* Panel(UIMsgwinControl* w) { return w->m_panel.get(); }
};

// Counts the entries instead of searching for one, so that a panel listed twice gives 2 and fails
// the checks for 1.
int Listed(engine::Node* panel) {
    int n = 0;
    for (const auto& p : UIMainControl::panel_list) n += p.get() == panel ? 1 : 0;
    return n;
}

} // namespace

TEST_F(MsgWindow, FromTheTemplateTheChainTakesFiveFramesToWait) {
    AddTemplate("MessageWindow");
    int created = 0;
    auto* w = Create<UIMsgwinControl>("UIMsgwinControl", [&] { ++created; });
    ASSERT_NE(w, nullptr);
    struct Frame {
        const char* state;
        bool template_loaded, panel_made, created, shown;
    };
    // Row i holds what is expected after step i + 1. The panel is visible from its copying in
    // frame 2 until S_HIDE1 in frame 4, and the repeated last row shows that the machine rests in
    // S_WAIT_KICK.
    const std::vector<Frame> frames = {
        {"S_LOAD", true, false, false, false},       {"S_COPY", true, true, false, true},
        {"S_CREATE_DONE", true, true, true, true},   {"S_HIDE1", true, true, true, false},
        {"S_WAIT_KICK", true, true, true, false},    {"S_WAIT_KICK", true, true, true, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        Step();
        const Frame& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(w->GetStateName(), f.state);
        EXPECT_EQ(w->m_template() != nullptr, f.template_loaded);
        EXPECT_EQ(w->m_panel.get() != nullptr, f.panel_made);
        EXPECT_EQ(created, f.created ? 1 : 0);
        if (engine::Node* p = w->m_panel.get()) {
            EXPECT_EQ(p->activeSelf(), f.shown);
        }
        EXPECT_FALSE(w->IsEnd());
    }
    engine::Node* panel = w->m_panel.get();
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->parent(), canvas->node());
    EXPECT_EQ(panel->layer(), engine::Layers::NameToLayer("UI"));
    EXPECT_EQ(Listed(panel), 1);
    EXPECT_NE(HierarchyUtility::FindGameObject(panel, "Text_MessageWindow"), nullptr);
    EXPECT_NE(HierarchyUtility::FindGameObject(panel, "Button_WindowClose"), nullptr);
}

TEST_F(MsgWindow, AReadyMadePanelIsTakenAndCreationIsReportedInTheFirstFrame) {
    // The panel must exist under this name before the first step. The machine then skips S_LOAD
    // and S_COPY and reaches its wait in the third frame instead of the fifth.
    engine::Node* ready = engine::Node::Create("Panel_MessageWindow", root);
    engine::Node::Create("Button_WindowClose", ready)->AddComponent<engine::Button>();
    int created = 0;
    auto* w = Create<UIMsgwinControl>("UIMsgwinControl", [&] { ++created; });
    Step();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(w->GetStateName(), "S_CREATE_DONE");
    EXPECT_EQ(w->m_panel.get(), ready);
    EXPECT_EQ(w->m_template(), nullptr);  // no template was loaded
    EXPECT_NE(HierarchyUtility::FindGameObject(ready, "Button_WindowClose")->GetComponent<UIButtonEvent>(), nullptr);
    Step();
    EXPECT_EQ(w->GetStateName(), "S_HIDE1");
    EXPECT_FALSE(ready->activeSelf());
    Step();
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
    EXPECT_EQ(Listed(ready), 1);
}

TEST_F(MsgWindow, OfTwoKicksBeforeTheShowingOnlyTheSecondIsCalledOnce) {
    auto* w = Ready();
    std::vector<std::string> calls;
    w->m_kickcb = [&](const std::string& n) { calls.push_back("first " + n); };
    w->m_kickcb = [&](const std::string& n) { calls.push_back("second " + n); };
    Step();  // sees the kick
    EXPECT_FALSE(Panel(w)->activeSelf());
    Step();  // shows
    EXPECT_TRUE(Panel(w)->activeSelf());
    Send(w, "Button_WindowClose");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"second Button_WindowClose"});
    EXPECT_FALSE(Panel(w)->activeSelf());
    EXPECT_FALSE(w->m_kickcb);
    // The window is waiting for a kick again and its callback is empty, so this second event
    // reaches nobody.
    Send(w, "Button_WindowClose");
    Step(4);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MsgWindow, AKickWhileThePanelIsUpReplacesTheCallback) {
    auto* w = Ready();
    std::vector<std::string> calls;
    w->m_kickcb = [&](const std::string&) { calls.push_back("first"); };
    Step(3);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_EVENT");
    // The callback is looked up when the press arrives, not stored when the window opens, so an
    // assignment during the wait takes effect without a new showing.
    w->m_kickcb = [&](const std::string&) { calls.push_back("second"); };
    Step(2);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_EVENT");  // no restart
    Send(w, "Button_WindowClose");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(MsgWindow, EventsOutsideTheWaitForAPressAreLost) {
    auto* w = Ready();
    std::vector<std::string> calls;
    // One event is sent ahead of each of the three steps that lead up to the wait. If one of them
    // were kept, it would count as the press, fill calls and close the panel.
    Send(w, "Button_Early");  // while waiting for a kick
    Step();
    w->m_kickcb = [&](const std::string& n) { calls.push_back(n); };
    Send(w, "Button_AtTheKick");
    Step();
    Send(w, "Button_AtTheShowing");
    Step();
    Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Panel(w)->activeSelf());
    Send(w, "Button_WindowClose");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"Button_WindowClose"});
}

TEST_F(MsgWindow, AKickAssignedInsideTheCallbackIsLostOneAssignedAfterItOpensAgain) {
    auto* w = Ready();
    int inner = 0, later = 0;
    // The outer callback runs first and m_kickcb is cleared after it, which wipes the inner
    // assignment. Code that wants to open the window again has to assign the callback after the
    // closing frame.
    w->m_kickcb = [&](const std::string&) { w->m_kickcb = [&](const std::string&) { ++inner; }; };
    Step(2);
    Send(w, "Button_WindowClose");
    Step();
    EXPECT_FALSE(w->m_kickcb);
    Step(3);
    EXPECT_FALSE(Panel(w)->activeSelf());
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");

    w->m_kickcb = [&](const std::string&) { ++later; };
    Step(2);
    EXPECT_TRUE(Panel(w)->activeSelf());
    Send(w, "Button_WindowClose");
    Step();
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Listed(Panel(w)), 1);  // listed once, however often it opens
    EXPECT_FALSE(w->IsEnd());
}

TEST_F(MsgWindow, APressOfTheCloseButtonReportsItsExactNameWithTheEnterSound) {
    auto* w = Ready();
    w->TSet_Text_MessageWindow("Saved.");
    EXPECT_EQ(TextOf(Panel(w), "Text_MessageWindow"), "Saved.");
    std::string got;
    w->Kick([&](const std::string& n) { got = n; });
    Step(2);
    // Press goes through the button and its relay, which is what plays the sound.
    Press(Panel(w), "Button_WindowClose");
    Step();
    EXPECT_EQ(got, "Button_WindowClose");
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S));
    EXPECT_FALSE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::CANCEL));
}

TEST_F(MsgWindow, ButtonsWhoseNameContainsExitPlayTheCancelSound) {
    struct Case {
        const char* button;
        SoundManager::SE_KIND se;
    };
    const std::vector<Case> cases = {
        {"Button_Exit", SoundManager::SE_KIND::CANCEL},
        {"Button_WindowExit2", SoundManager::SE_KIND::CANCEL},
        {"Button_exit", SoundManager::SE_KIND::ENTER_S},  // the test is case-sensitive
        {"Button_WindowClose", SoundManager::SE_KIND::ENTER_S},
    };
    // A ready-made panel lets the test choose its own button names. Its relays are attached in the
    // first frame, so a single step is enough before reading them.
    engine::Node* ready = engine::Node::Create("Panel_MessageWindow", root);
    for (const Case& c : cases) engine::Node::Create(c.button, ready)->AddComponent<engine::Button>();
    Create<UIMsgwinControl>("UIMsgwinControl");
    Step();
    for (const Case& c : cases) {
        auto* relay = HierarchyUtility::FindGameObject(ready, c.button)->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr) << c.button;
        EXPECT_EQ(relay->m_se, c.se) << c.button;
    }
}

TEST_F(MsgWindow, TheNoButtonNoticeHidesTheCloseButtonUntilItIsTakenDown) {
    auto* w = Ready();
    engine::Node* close = HierarchyUtility::FindGameObject(Panel(w), "Button_WindowClose");
    // The notice switches the panel and the button directly, so its effect is checked before any
    // step. Taking it down must also bring the close button back, or the next ordinary message
    // could not be closed with it.
    UIUtil::ShowNoBtnwin("Please wait");
    EXPECT_TRUE(Panel(w)->activeSelf());
    EXPECT_FALSE(close->activeSelf());
    EXPECT_EQ(TextOf(Panel(w), "Text_MessageWindow"), "Please wait");
    Step(3);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");  // the machine takes no part
    UIUtil::HideNoBtnwin();
    EXPECT_FALSE(Panel(w)->activeSelf());
    EXPECT_TRUE(close->activeSelf());
}

TEST_F(MsgWindow, AMissingTemplateIsReportedAndLeavesTheWindowWithoutAPanel) {
    auto* w = Create<UIMsgwinControl>("UIMsgwinControl");
    // One step more than creation with a template needs. The machine runs on to S_WAIT_KICK
    // without a panel, and a later kick still moves it to S_WAIT_EVENT.
    Step(6);
    EXPECT_EQ(w->m_panel.get(), nullptr);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
    EXPECT_TRUE(UIMainControl::panel_list.empty());
    w->TSet_Text_MessageWindow("no panel");  // nothing to write, nothing breaks
    w->m_kickcb = [](const std::string&) {};
    Step(3);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_EVENT");
}

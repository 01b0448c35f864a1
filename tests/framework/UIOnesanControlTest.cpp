/*
 * Drives the guide window through its pages: the message and the two button flags are written, the
 * callback is assigned as the kick, and the page is up one step later. A press reports the
 * button's name and clears the callback but leaves the panel visible, so pages can follow each
 * other without a gap. Hiding the panel and ending the wait are separate things here: Onesan_hide
 * does the first, and Onesan_abort_hide does both without calling back.
 */
#include <string>
#include <vector>

#include "framework/UIOnesanControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class GuideWindow : public UIWindowTestWorld {
protected:
    UIOnesanControl* Ready() {
        AddTemplate("OnesanUI");
        auto* w = Create<UIOnesanControl>("UIOnesanControl");
        // Five steps take the machine through creation to its wait for a kick, with the panel
        // hidden.
        Step(5);
        EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
        EXPECT_FALSE(w->m_panel->activeSelf());
        return w;
    }
    bool Shown(UIOnesanControl* w, const char* node) {
        return HierarchyUtility::FindGameObject(w->m_panel.get(), node)->activeSelf();
    }
    // Writes the page and kicks.
    void Page(UIOnesanControl* w, const std::string& msg, bool left, bool right) {
        // The text and flags have to be written before the next step, because the page is shown in
        // the same frame in which the kick is seen.
        w->m_msg = msg;
        w->m_bLeft = left;
        w->m_bRight = right;
        w->m_kickcb = [this](const std::string& n) { calls.push_back(n); };
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(GuideWindow, APageShowsInTheFrameOfItsKickAndStaysUpAfterThePress) {
    auto* w = Ready();
    EXPECT_EQ(w->m_msg, "none");
    struct Case {
        const char* msg;
        bool left, right;
    };
    for (const Case& c : {Case{"Welcome!", false, true}, Case{"Feed it.", true, true}, Case{"Done.", true, false}}) {
        Page(w, c.msg, c.left, c.right);
        Step();
        EXPECT_TRUE(w->m_panel->activeSelf()) << c.msg;
        EXPECT_TRUE(w->IsWaitingEvent());
        EXPECT_EQ(TextOf(w->m_panel.get(), "Text_TutorialWindow"), c.msg);
        EXPECT_EQ(Shown(w, "Button_TutorialTextBack"), c.left) << c.msg;
        EXPECT_EQ(Shown(w, "Button_TutorialTextNext"), c.right) << c.msg;
        Press(w->m_panel.get(), "Button_TutorialTextNext");
        Step();
        EXPECT_EQ(calls.back(), "Button_TutorialTextNext");
        EXPECT_TRUE(w->m_panel->activeSelf()) << c.msg;  // the balloon stays
        EXPECT_TRUE(w->IsRequestWaiting());
        EXPECT_FALSE(w->HasCb());
    }
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S));
}

TEST_F(GuideWindow, AnAbortWhileWaitingHidesAndCallsNothingAndWinsOverAPressInTheSameFrame) {
    auto* w = Ready();
    // The second round has a button event and an abort pending in the same frame. The abort is
    // honoured and the event dropped, so calls stays empty in both rounds.
    for (bool withPress : {false, true}) {
        Page(w, "page", false, false);
        Step();
        ASSERT_TRUE(w->IsWaitingEvent());
        if (withPress) Send(w, "Button_TutorialTextNext");
        UIUtil::Onesan_abort_hide();
        EXPECT_TRUE(w->m_abort);
        Step();
        EXPECT_TRUE(calls.empty()) << withPress;
        EXPECT_FALSE(w->m_panel->activeSelf());
        EXPECT_TRUE(w->IsRequestWaiting());
        EXPECT_FALSE(w->m_kickcb);
        EXPECT_FALSE(w->m_abort);
    }
    // The next kick shows a new page normally.
    Page(w, "again", true, true);
    Step();
    EXPECT_TRUE(w->m_panel->activeSelf());
    Send(w, "Button_TutorialTextBack");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"Button_TutorialTextBack"});
}

TEST_F(GuideWindow, AnAbortBeforeTheWaitIsIgnored) {
    auto* w = Ready();
    UIUtil::Onesan_abort_hide();  // not waiting: the service layer does not set it
    EXPECT_FALSE(w->m_abort);
    // Bypasses the service layer to leave a stale abort behind. The flag is cleared on the way
    // into the wait, so it cannot close the page that is just opening.
    w->m_abort = true;  // set directly before the page reaches its wait
    Page(w, "page", false, true);
    Step();
    EXPECT_FALSE(w->m_abort);
    EXPECT_TRUE(w->IsWaitingEvent());
    Step(3);
    EXPECT_TRUE(w->m_panel->activeSelf());
    EXPECT_TRUE(w->m_kickcb);
}

TEST_F(GuideWindow, HideKeepsTheMachineWaitingUntilAnAbort) {
    auto* w = Ready();
    Page(w, "page", false, false);
    Step();
    // This switches off the panel alone. The machine keeps its callback and stays in the event
    // wait, so it needs an abort before it can accept a new page.
    UIUtil::Onesan_hide();
    EXPECT_FALSE(w->m_panel->activeSelf());
    Step(3);
    EXPECT_TRUE(w->IsWaitingEvent());
    UIUtil::Onesan_abort_hide();
    Step();
    EXPECT_TRUE(w->IsRequestWaiting());
    EXPECT_TRUE(calls.empty());
}

TEST_F(GuideWindow, OnesanShowAnswersWhetherTheNextButtonClosedThePage) {
    auto* w = Ready();
    std::vector<bool> answers;
    for (const char* button : {"Button_TutorialTextNext", "Button_TutorialTextBack"}) {
        // Here the callback receives a bool instead of a button name: true for the next button,
        // false for the back button.
        UIUtil::Onesan_show("page", false, [&](bool next) { answers.push_back(next); }, true, true);
        Step();
        Press(w->m_panel.get(), button);
        Step();
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

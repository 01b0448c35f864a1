// The help screen and the tutorial window: made hidden at start-up, copied from while hidden,
// opened only by a kick, and the window's block of lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TID.h"
#include "data/TP.h"
#include "model/G.h"
#include "tests/tutorial/TutoScreenWorld.h"

namespace {

// Checks when the help screen and the tutorial window may be seen and when they answer. Both start
// hidden in S_WAIT_KICK; setting m_kickcb opens the panel and moves it to S_WAIT_EVENT, and the
// next button press hides it, hands the button's name to the callback and clears the callback.
// Showing a panel directly skips this cycle. The answers list is shared by the callbacks of a test
// and is emptied before each kick whose answer is counted.
class HelpAndWindow : public TutoScreenWorld {
protected:
    void TearDown() override {
        // The language is program-wide state, so a test that switches it must not leave it
        // switched for the next.
        G::set_language(Lang::JP);
        TutoScreenWorld::TearDown();
    }
    std::vector<std::string> answers;
};

}  // namespace

TEST_F(HelpAndWindow, BothPanelsExistHiddenAfterStartUpAndAHelpPanelCopiesWhileHidden) {
    ASSERT_NE(help->m_panel.get(), nullptr);
    ASSERT_NE(win->m_panel.get(), nullptr);
    EXPECT_FALSE(help->m_panel->activeSelf());
    EXPECT_FALSE(win->m_panel->activeSelf());
    EXPECT_EQ(UITutoWinControl::V, win);
    EXPECT_EQ(MainEventMachine::GetStateManager("UITutoImgControl"), help);
    tuto->change_guidwindow("window_s_02");
    // The holder sits beside Image_GuidWindow under the same parent, so it is reached through that
    // parent.
    engine::Node* holder = TutoNode("Image_GuidWindow")->parent()->Find(UITutoControl::kGuideHolder);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1);
    // The key window_s_02 leads to this one panel of the help screen, which arrives in the holder
    // as a single child while the help screen itself stays hidden.
    EXPECT_EQ(holder->GetChild(0)->name(), "Panel_13_PetHome2");
    EXPECT_FALSE(help->m_panel->activeSelf());
}

TEST_F(HelpAndWindow, TheWindowShownFromOutsideStartsNoAnswerCycle) {
    win->show(true);
    Press(win->m_panel.get(), "Button_YES");
    Step(5);
    EXPECT_TRUE(win->m_panel->activeSelf());
    EXPECT_EQ(win->GetStateName(), "S_WAIT_KICK");
    // The kick is set after the press on purpose: a press kept from before would answer it within
    // the five frames that follow.
    win->m_kickcb = [this](const std::string& n) { answers.push_back(n); };
    Step(5);
    EXPECT_TRUE(answers.empty()) << "the press before the kick is lost";
}

TEST_F(HelpAndWindow, AKickShowsThePanelAndTheNextPressHidesItAndAnswersOnce) {
    G::set_language(Lang::ENG);
    struct Case {
        StateManager* sm;
        engine::Node* panel;
        const char* button;
    };
    for (const Case& c : {Case{win, win->m_panel.get(), "Button_NO"}, Case{help, help->m_panel.get(), "Button_HelpExit"}}) {
        answers.clear();
        // The table holds plain state managers, while the kick callback belongs to a separate
        // interface that both screens implement, hence the cross cast.
        auto* kick = dynamic_cast<UIKickInterface*>(c.sm);
        kick->m_kickcb = [this](const std::string& n) { answers.push_back(n); };
        // Visible alone is not enough, as the test above shows with a panel opened from outside;
        // the state must also be the one that listens for a button.
        ASSERT_TRUE(StepUntil([&] { return c.panel->activeSelf() && c.sm->GetStateName() == "S_WAIT_EVENT"; })) << c.button;
        // The yes and no labels belong to the window alone, and they are compared in the language
        // set before the kick.
        if (c.sm == win) {
            EXPECT_EQ(TextOf(c.panel, "Text_YES"), TP::Get(TID::g_yes));
            EXPECT_EQ(TextOf(c.panel, "Text_NO"), TP::Get(TID::g_no));
        }
        Press(c.panel, c.button);
        ASSERT_TRUE(StepUntil([&] { return !answers.empty(); })) << c.button;
        EXPECT_EQ(answers, std::vector<std::string>{c.button});
        EXPECT_FALSE(c.panel->activeSelf()) << c.button;
        EXPECT_FALSE(kick->m_kickcb);
        // A few frames more would reveal a second answer to the same press.
        Step(3);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(HelpAndWindow, ASecondBlockOfLinesReplacesTheFirst) {
    const engine::Vec4 keep(0.0f);
    // Three lines come first and two after, so lines left over from the first block would show up
    // as extra children.
    win->TSet_Text_WarningWindow({UIUtil::TEXTDATA("one", 0, keep), UIUtil::TEXTDATA("two", 0, keep), UIUtil::TEXTDATA("three", 0, keep)});
    Step();
    win->TSet_Text_WarningWindow({UIUtil::TEXTDATA("first", 0, keep), UIUtil::TEXTDATA("second", 40, keep)});
    Step();
    engine::Node* lines = Node(win->m_panel.get(), "Text_WarningWindow")->parent();
    std::vector<std::string> names;
    for (int i = 0; i < lines->childCount(); ++i) names.push_back(lines->GetChild(i)->name());
    // The first child is the hidden original that the lines are modelled on; the visible lines
    // follow it, numbered from 1, so two lines make three children.
    EXPECT_EQ(names, (std::vector<std::string>{"Text_WarningWindow", "Text_WarningWindow@1", "Text_WarningWindow@2"}));
    EXPECT_FALSE(Node(win->m_panel.get(), "Text_WarningWindow")->activeSelf());
    EXPECT_EQ(TextOf(win->m_panel.get(), "Text_WarningWindow@1"), "first");
    EXPECT_EQ(TextOf(win->m_panel.get(), "Text_WarningWindow@2"), "second");
    // The size given with the second line, 40, ends up as its font size.
    EXPECT_EQ(Node(win->m_panel.get(), "Text_WarningWindow@2")->GetComponent<engine::Text>()->fontSize, 40);
}

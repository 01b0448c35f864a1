// The staff line: a tap-form line answered by a new one-finger touch, a button-form line by a
// button of the tutorial screen, and its texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"

namespace {

// Plays the part of a flow that asks for a staff line and of the player who answers it. Request()
// writes the text, the window form and a callback into the staff-line control; the control puts
// the text on the tutorial panel, waits for a touch or a panel button according to the form, then
// calls back once and drops the callback. A button answer also sets m_isgo, which a tap leaves
// alone. Frame counts matter in the tap tests, as writing and answering each lag one frame behind
// their cause.
class StaffSay : public TutoScreenWorld {
protected:
    void SetUp() override {
        TutoScreenWorld::SetUp();
        if (HasFatalFailure()) return;
        say = TutoFlow_StaffSay_Control::V;
        ASSERT_NE(say, nullptr);
        ASSERT_EQ(std::string(say->m_curfunc.name), "S_WAITREQ");
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        TutoScreenWorld::TearDown();
    }
    // Writes a request as the flows do.
    void Request(const std::string& line, const std::string& mode) {
        say->m_serif = line;
        say->m_windowmode = mode;
        // The count, not a flag, lets the tests tell one answer from a repeated one.
        say->m_reqcb = [this] { ++done; };
    }
    std::string Line() const { return TextOf(tuto->m_panel.get(), "Text_TutorialWindow"); }
    static engine::Input& In() { return engine::Input::Get(); }

    TutoFlow_StaffSay_Control* say = nullptr;
    int done = 0;
};

}  // namespace

TEST_F(StaffSay, ATapLineIsWrittenTheFrameAfterAndAnsweredTheFrameAfterANewOneFingerTouch) {
    In().BeginTouch(0, engine::Vec2(100.0f, 200.0f));  // held from before the line
    Step(2);
    Request("Hello there!", "Tap");
    Step();  // the request is seen
    EXPECT_NE(Line(), "Hello there!");
    Step();
    EXPECT_EQ(Line(), "Hello there!");
    Step(5);
    EXPECT_EQ(done, 0) << "a held touch does not answer";
    In().EndTouch(0);
    Step(2);
    // Both touches begin in the same frame, so at no frame is there a single new finger that could
    // count as an answer.
    In().BeginTouch(0, engine::Vec2(100.0f, 200.0f));
    In().BeginTouch(1, engine::Vec2(300.0f, 200.0f));
    Step(5);
    EXPECT_EQ(done, 0) << "two fingers do not answer";
    // Both fingers are lifted and two frames pass before the next touch, so that it is seen as new
    // and alone.
    In().EndTouch(0);
    In().EndTouch(1);
    Step(2);
    EXPECT_EQ(done, 0);
    In().BeginTouch(0, engine::Vec2(100.0f, 200.0f));
    Step();  // the touch begins
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(say->m_reqcb);
    Step(3);
    EXPECT_EQ(done, 1);
}

TEST_F(StaffSay, AButtonLineAnswersForwardOnlyForNextAndShowsItsWindow) {
    struct Case {
        const char* button;
        bool go;
    };
    for (const Case& c : {Case{"Button_TutorialTextNext", true}, Case{"Button_TutorialTextBack", false},
                          Case{"Button_AgreeYES", false}, Case{"Button_TutorialTextNext", true}}) {
        done = 0;
        // Preset to the opposite of what is expected, so the check passes only if the answer
        // writes the flag: for the back button it starts true and must end false.
        say->m_isgo = !c.go;
        // The panel and its button window are hidden first, so finding them shown at the end
        // proves that the request itself opened them.
        tuto->show(false);
        tuto->show_TutorialWindowButton(false);
        Request(std::string("Line for ") + c.button, "Button");
        // The press waits until the flow has kicked the tutorial screen, and one more frame lets
        // the screen take that kick up.
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(tuto->m_kickcb); })) << c.button;
        EXPECT_EQ(Line(), std::string("Line for ") + c.button);
        Step();
        Press(tuto->m_panel.get(), c.button);
        ASSERT_TRUE(StepUntil([&] { return done == 1; })) << c.button;
        EXPECT_EQ(say->m_isgo, c.go) << c.button;
        EXPECT_TRUE(tuto->m_panel->activeSelf());
        EXPECT_TRUE(Shown("Image_TutorialWindowButton"));
    }
}

TEST_F(StaffSay, ATapLineLeavesTheLastButtonAnswerAndAnEmptyLineShowsAnEmptyWindow) {
    // Set to true beforehand, since a tap that cleared the flag would go unnoticed if it were
    // false from the start.
    say->m_isgo = true;
    say->set_text();
    Request("", "Tap");
    Step(3);
    EXPECT_EQ(Line(), "");
    In().BeginTouch(0, engine::Vec2(100.0f, 200.0f));
    Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(say->m_isgo);
}

TEST_F(StaffSay, SetTextFillsBothWindowsAndResetEmptiesThem) {
    say->m_serif = "Both forms";
    say->set_text();
    int filled = 0;
    // Two nodes carry the same name, one for each window form, so a lookup by name would not do;
    // all texts of the panel are walked, with true to take in those on hidden nodes.
    for (engine::Text* t : tuto->m_panel->GetComponentsInChildren<engine::Text>(true))
        if (t->node()->name() == "Text_TutorialWindow") {
            EXPECT_EQ(t->text, "Both forms");
            ++filled;
        }
    // Guards the loop above, whose checks would pass without running if no node had the name.
    EXPECT_EQ(filled, 2);
    say->reset_serif();
    EXPECT_EQ(say->m_serif, "");
    for (engine::Text* t : tuto->m_panel->GetComponentsInChildren<engine::Text>(true))
        if (t->node()->name() == "Text_TutorialWindow") EXPECT_EQ(t->text, "");
}

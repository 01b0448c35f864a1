// The staff-line step of the tutorial flows in its forward/back form, on the tutorial screen
// with the staff-speech flow: a tap line inside a chain goes the way the line before it went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlowSteps.h"

namespace {

class StaffLineStep : public TutoScreenWorld {
protected:
    void TearDown() override {
        engine::Input::Get().Clear();
        TutoScreenWorld::TearDown();
    }

    // A chain of forward/back lines: each line's back is the line before it, the first line's
    // itself; past the last line the chain ends. Presses answer the button lines in turn, a new
    // touch answers each tap line. The lines shown, in order.
    std::vector<int> RunChain(const std::vector<TutorialItem>& lines, std::vector<std::string> presses) {
        std::vector<int> shown;
        TutoFlowSteps steps;
        int at = 0;
        bool first = true;
        for (int frame = 0; frame < 600 && at < static_cast<int>(lines.size()); ++frame) {
            if (first) shown.push_back(at);
            const bool said = steps.Say(first, lines[at]);
            first = false;
            if (said) {
                const int back = at == 0 ? 0 : at - 1;
                at = TutoFlowSteps::SaidForward() ? at + 1 : back;
                first = true;
            }
            Answer(presses);
            Step();
        }
        return shown;
    }
    void Answer(std::vector<std::string>& presses) {
        TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        const std::string state = say->m_curfunc.name;
        if (state == "S_0030" && !m_touched) {
            engine::Input::Get().Tap(engine::Vec2(375.0f, 600.0f));
            m_touched = true;
        } else if (state != "S_0030") {
            m_touched = false;
        }
        if (state == "S_0067" && tuto->GetStateName() == "S_WAIT_EVENT" && !presses.empty() && !m_pressed) {
            TutorialPlayer::Press(tuto->m_panel.get(), presses.front());
            presses.erase(presses.begin());
            m_pressed = true;
        } else if (state != "S_0067") {
            m_pressed = false;
        }
    }
    static TutorialItem Line(const std::string& text, const std::string& window) { return {text, "", "", window}; }

    bool m_touched = false;
    bool m_pressed = false;
};

}  // namespace

TEST_F(StaffLineStep, ATapLineFollowsTheAnswerOfTheLineBeforeIt) {
    const std::vector<TutorialItem> lines = {Line("one", "Button"), Line("two", "Tap"), Line("three", "Button")};
    struct Case {
        const char* name;
        std::vector<std::string> presses;
        std::vector<int> shown;
    };
    const Case cases[] = {
        // Forward on the first line: the tap line goes forward too.
        {"forward", {"Button_TutorialTextNext", "Button_TutorialTextNext"}, {0, 1, 2}},
        // Back on the third line: the tap line shown again goes back as well, to the first.
        {"back", {"Button_TutorialTextNext", "Button_TutorialTextBack", "Button_TutorialTextNext",
                  "Button_TutorialTextNext"},
         {0, 1, 2, 1, 0, 1, 2}},
        // Back on the first line shows it again.
        {"back on the first", {"Button_TutorialTextBack", "Button_TutorialTextNext", "Button_TutorialTextNext"},
         {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutoFlow_StaffSay_Control::V->m_isgo = false;
        EXPECT_EQ(RunChain(lines, c.presses), c.shown);
    }
}

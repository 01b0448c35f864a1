// The how-to-play menu as a player meets it on the tutorial screen over the home screen: the ten
// topics with their lines, walking forward and back, what of home shows, the end button and the
// request's callback.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "session/UIHomeControl.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"

namespace {

// Runs the menu over a real home screen, because the topics hide and show parts of home. A request
// is a callback stored in the menu, and the helpers wait on both the menu and the tutorial screen
// before they press.
class HowToPlay : public TutoScreenWorld {
protected:
    void BeforeScreens() override {
        Fade::ShowImmediate();
        UICmnEventMachine* host = UIUtil::Create("UIHomeControl", nullptr);
        // The machine is read only after the kick. The cast is unchecked, so the screen created
        // here has to be one that UIHomeControl runs.
        host->Kick();
        home = static_cast<UIHomeControl*>(host->m_statemachine);
    }
    void SetUp() override {
        TutoScreenWorld::SetUp();
        // The base SetUp can fail fatally without stopping this one, and the steps below rely on
        // its screen.
        if (HasFatalFailure()) return;
        menu = TutoFlow_HowToPlay_Control::V;
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->StateName(), "S_WAITREQ1");
        G::set_language(Lang::ENG);
        // Home's panel comes some frames after the kick, so Show waits until it is there.
        ASSERT_TRUE(StepUntil([&] { return home->m_panel.get() != nullptr; }, 30));
        home->Show(true);
    }
    void TearDown() override {
        // The language is global; the tests leave it at English or change it midway.
        G::set_language(Lang::JP);
        TutoScreenWorld::TearDown();
    }
    void Request() {
        calls = 0;
        coverAtCall.reset();
        menu->m_reqcb = [this] {
            ++calls;
            coverAtCall = Fade::Alpha();
            // Taken at the moment of the callback, as are the cover and the count, because the
            // following frames could change them.
            tutoShownAtCall = tuto->m_panel->activeSelf();
        };
    }
    bool RunTo(const std::string& state, int n = 200) {
        return StepUntil([&] { return menu->StateName() == state; }, n);
    }
    // Runs until the menu waits for a button and the screen takes presses.
    bool ToMenu() {
        // Both conditions are needed: the menu can be waiting for a button while the screen does
        // not yet take one, and a press made then would reach nobody.
        return StepUntil([&] { return menu->StateName() == "S_0067" && tuto->GetStateName() == "S_WAIT_EVENT"; }, 300);
    }
    // Presses a menu button and runs until the machine left the menu's wait.
    void Choose(const std::string& button) {
        // A failure here leaves only this helper, so the calling test goes on and has to notice it
        // through its next check.
        ASSERT_TRUE(ToMenu()) << menu->StateName();
        Press(tuto->m_panel.get(), button);
        ASSERT_TRUE(StepUntil([&] { return menu->StateName() != "S_0067"; }, 10)) << button;
    }
    // Waits until a line waits for the staff window's buttons; the index shown, or -1.
    bool WaitLine() {
        return StepUntil(
            [&] {
                const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
                return std::string(say->m_curfunc.name) == "S_0067" && tuto->GetStateName() == "S_WAIT_EVENT";
            },
            200);
    }
    // Gives -1 both when no line came within the time and when the text shown is not in the list.
    int LineUp() { return WaitLine() ? IndexOf(StaffText()) : -1; }
    // Answers the line up with forward (true) or back, and lets the machine take it.
    void Answer(bool forward) {
        Press(tuto->m_panel.get(), forward ? "Button_TutorialTextNext" : "Button_TutorialTextBack");
        // The old line has to leave its wait before the caller looks for the next one. Otherwise
        // LineUp() could find the answered line still waiting and report it twice.
        StepUntil([&] { return TutoFlow_StaffSay_Control::V->m_curfunc.name != std::string("S_0067"); }, 10);
        Step(3);
    }
    int IndexOf(const std::string& text) const {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list);
        // An empty window matches nothing, even if an item of the list has an empty text.
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (!text.empty() && list[i].text == text) return i;
        return -1;
    }
    static TutorialItem Item(int index, Lang lang = Lang::ENG) {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list, TutorialTextRead::LIST_PATH, lang);
        return TutorialTextRead::ItemAt(list, index);
    }
    // The help panel the guide window holds, or "".
    std::string Guide() const {
        // The panel is not below the placeholder itself. It is the first child of a holder that
        // hangs next to it under the same parent, and any link that is absent gives "".
        engine::Node* placeholder = TutoNode("Image_GuidWindow");
        engine::Node* holder =
            placeholder && placeholder->parent() ? placeholder->parent()->Find(UITutoControl::kGuideHolder) : nullptr;
        return holder && holder->childCount() > 0 ? holder->GetChild(0)->name() : "";
    }
    bool HomeNode(const char* name) const {
        engine::Node* n = Node(home->m_panel.get(), name);
        // Asks the whole chain of parents, so a part inside a hidden panel counts as not shown.
        return n && n->activeInHierarchy();
    }
    std::string StaffText() const { return TextOf(tuto->m_panel.get(), TutoFlow_StaffSay_Control::kLineText); }
    // Ends the request with the end button and runs to its callback.
    bool End() {
        Choose(TutoFlow_HowToPlay_Control::kEndButton);
        return StepUntil([&] { return calls > 0; }, 120);
    }

    TutoFlow_HowToPlay_Control* menu = nullptr;
    UIHomeControl* home = nullptr;
    int calls = 0;
    std::optional<float> coverAtCall;
    // Starts as true so that a callback that never ran cannot pass for a hidden screen.
    bool tutoShownAtCall = true;
};

// `first` and `last` are indexes into the tutorial list, both included. `wholeHome` tells whether
// home's body and top stay visible in the topic; its bottom is visible either way.
struct Topic {
    const char* button;
    int first;
    int last;
    bool wholeHome;
};
// The ranges leave out 38 and 39 and also 60 to 64, which belong to no topic of the menu.
const Topic kTopics[] = {
    {"Button_ViewTutorial", 19, 37, true},     {"Button_TrainingTutorial", 40, 50, false},
    {"Button_CameraTutorial", 51, 54, false},  {"Button_ShopTutorial", 55, 59, false},
    {"Button_FocusTutorial", 65, 76, false},   {"Button_FriendshipTutorial", 77, 83, false},
    {"Button_EatTutorial", 84, 97, false},     {"Button_ARTutorial", 98, 101, false},
    {"Button_AlbumTutorial", 102, 107, false}, {"Button_OptionTutorial", 108, 121, false},
};

}  // namespace

TEST_F(HowToPlay, EachTopicShowsItsLinesInOrderAndForwardOnTheLastReturnsToTheMenu) {
    Request();
    // One request serves all the topics, so each one also starts from the state the one before it
    // left behind.
    for (const Topic& t : kTopics) {
        SCOPED_TRACE(t.button);
        Choose(t.button);
        // The first line is in the staff window before the picture fades in.
        ASSERT_TRUE(StepUntil([&] { return Fade::Alpha() >= 1.0f; }, 60));
        // First fully covered, then the first frame that is less so: the text checked next must
        // already be there at that moment, not some frames later.
        ASSERT_TRUE(StepUntil([&] { return Fade::Alpha() < 1.0f; }, 60));
        EXPECT_EQ(StaffText(), Item(t.first).text);
        EXPECT_EQ(HomeNode("Image_HomeBody"), t.wholeHome) << "the view topic shows the whole home screen";
        EXPECT_EQ(HomeNode("Image_HomeTop"), t.wholeHome);
        EXPECT_TRUE(HomeNode("Image_HomeBottom"));
        std::vector<int> shown;
        for (int i = t.first; i <= t.last; ++i) {
            // A line that does not come is stored as -1, so the comparison below shows where the
            // walk went wrong. In the view topic 19 answers lead from 19 to 37, and the last
            // returns to the menu.
            shown.push_back(LineUp());
            Answer(true);
        }
        std::vector<int> want;
        for (int i = t.first; i <= t.last; ++i) want.push_back(i);
        EXPECT_EQ(shown, want);
        ASSERT_TRUE(ToMenu()) << menu->StateName();
        EXPECT_TRUE(HomeNode("Image_HomeBody")) << "home's body and top are back";
        EXPECT_TRUE(HomeNode("Image_HomeTop"));
        EXPECT_EQ(StaffText(), "");
        EXPECT_EQ(Guide(), "");
        EXPECT_TRUE(Shown("Image_ButtonTutorialWindowBG"));
        EXPECT_FALSE(Shown("Image_TutorialWindowButton"));
    }
    // Walking through the topics does not answer the request; the end button does.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(End());
}

TEST_F(HowToPlay, BackOnTheFirstLineShowsItAgainAndForwardThenBackReturnsWithItsOwnGuide) {
    Request();
    Choose("Button_ViewTutorial");
    ASSERT_EQ(LineUp(), 19);
    EXPECT_EQ(tuto->maker_str, "Day");
    Answer(false);
    // Back on the first line enters that line's own state again and does not leave for the menu.
    EXPECT_EQ(menu->StateName(), "S_SAY46");
    ASSERT_EQ(LineUp(), 19) << "back on the first line stays on it";
    EXPECT_EQ(tuto->maker_str, "Day");
    EXPECT_EQ(Guide(), "");
    Answer(true);
    ASSERT_EQ(LineUp(), 20);
    EXPECT_EQ(Guide(), "Panel_17_LevelAndCoin");
    EXPECT_EQ(tuto->maker_str, "Level");
    Answer(false);
    ASSERT_EQ(LineUp(), 19);
    EXPECT_EQ(Guide(), "") << "the line's own guide, not the one after it";
    EXPECT_EQ(tuto->maker_str, "Day");
    // Walk out of the topic, then choose it again: it starts at its first line.
    for (int i = 19; i <= 37; ++i) {
        ASSERT_EQ(LineUp(), i);
        Answer(true);
    }
    Choose("Button_ViewTutorial");
    EXPECT_EQ(LineUp(), 19);
}

TEST_F(HowToPlay, TheEndButtonHandsBackCoveredAndTheNextRequestReadsTheListAndCaptionsAgain) {
    // Saved first, so that the copy of the table is a settled baseline for the comparison at the
    // end.
    PlayerPrefsUtil::Save();
    const auto keysBefore = PlayerPrefsUtil::table();
    Request();
    ASSERT_TRUE(ToMenu());
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_ViewTutorial"), TP::Get(TID::tutorial_manual_view));
    ASSERT_TRUE(End());
    EXPECT_EQ(coverAtCall, std::optional<float>(1.0f)) << "the caller uncovers";
    EXPECT_FALSE(tutoShownAtCall);
    EXPECT_FALSE(menu->m_reqcb);
    // Ten further frames give a second callback time to show up before the count is checked.
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(menu->StateName(), "S_WAITREQ1");
    EXPECT_EQ(PlayerPrefsUtil::table(), keysBefore) << "the menu changes no key";

    G::set_language(Lang::JP);
    Fade::ShowImmediate();
    Request();
    Choose("Button_CameraTutorial");
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_ViewTutorial"), TP::Get(TID::tutorial_manual_view));
    // Two empty strings would also be equal, so this keeps the caption check above from passing on
    // nothing.
    EXPECT_NE(TP::Get(TID::tutorial_manual_view), "");
    ASSERT_TRUE(WaitLine());
    EXPECT_EQ(StaffText(), Item(51, Lang::JP).text) << "the line in the new language";
    // Makes sure the two languages differ at this index; otherwise the check before it would also
    // pass with the old list.
    EXPECT_NE(Item(51, Lang::JP).text, Item(51, Lang::ENG).text);
}

TEST_F(HowToPlay, ASecondWriteReplacesTheCallbackAndAPressDuringTheFadeInIsNotTaken) {
    Request();
    int later = 0;
    ASSERT_TRUE(RunTo("S_0066", 10));
    // Written while the request is already running. The lambda refers to a local variable, so the
    // menu has to finish within this test, which the end button below sees to.
    menu->m_reqcb = [&later] { ++later; };
    // Pressed while the menu fades in: the screen delivers it to nobody.
    Step(5);
    // Confirms that the fade-in is still going on, as the press would prove nothing once the menu
    // waits.
    ASSERT_EQ(menu->StateName(), "S_0066");
    Press(tuto->m_panel.get(), TutoFlow_HowToPlay_Control::kEndButton);
    Step(2);
    ASSERT_TRUE(ToMenu());
    // A press that had been kept for later would move the menu on during these frames.
    Step(10);
    EXPECT_EQ(menu->StateName(), "S_0067") << "the early press was not taken";
    Choose(TutoFlow_HowToPlay_Control::kEndButton);
    ASSERT_TRUE(StepUntil([&] { return later > 0; }, 120));
    EXPECT_EQ(calls, 0) << "only the later callback comes";
    EXPECT_EQ(later, 1);
}

TEST_F(HowToPlay, ANameOutsideTheMenuGoesBackToTheMenu) {
    Request();
    ASSERT_TRUE(ToMenu());
    // Sent directly as an event, because no button of the menu carries this name. It still takes
    // the menu out of its wait and into the branch.
    UIUtil::PushEvent_BUTTON(tuto, "Button_Unknown", std::nullopt);
    ASSERT_TRUE(RunTo("S_BRANCH", 60));
    ASSERT_TRUE(ToMenu()) << "the menu again, not a covered screen";
    EXPECT_TRUE(Shown("Image_ButtonTutorialWindowBG"));
    EXPECT_FALSE(errors.empty());
    // The menu must still be usable after the unknown name: the end button works and the callback
    // comes.
    ASSERT_TRUE(End());
}

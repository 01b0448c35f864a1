/*
 * Tests the camera overlay through the callbacks its users set on it: one to start a run, one to
 * receive the names of pressed buttons and one to end the run. The fixture builds the overlay and
 * steps it to its waiting state, and StartRun takes it on to where presses are handed over.
 * Counters and a list of keys record what came back, so a test can also show that something
 * happened once or not at all. The last tests call the show and hide methods directly, without a
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "framework/UIWindowMachine.h"
#include "screens/UICameraControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

// The camera overlay on the persistent UI, made and waiting for a kick.
class CameraOverlay : public UIWindowTestWorld {
protected:
    // The template is added before the overlay is created. Six steps are enough for it to build
    // its panel and wait for a kick, and the asserts stop the test here if they are not.
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        AddTemplate(UICameraControl::TEMPLATE_NAME);
        cam = Create<UICameraControl>(UICameraControl::ClassName);
        Step(6);
        ASSERT_EQ(UICameraControl::V, cam);
        ASSERT_EQ(cam->GetStateName(), "S_WAIT_KICK");
    }
    engine::Node* Panel() const { return cam->m_panel.get(); }
    // Looks at the node's own switch and not at its parents, unlike the album's helper, so a
    // button can be checked while the whole panel is hidden.
    bool Shown(const std::string& name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Panel(), name);
        return n && n->activeSelf();
    }
    // Kicks as a player does and steps until the overlay hands presses on.
    void StartRun() {
        // Setting the callback is the kick. The key callback follows once the kick is answered,
        // and the overlay must by then be in the state that takes presses.
        cam->m_kickcb = [this] { ++kicks; };
        Step(3);
        ASSERT_EQ(kicks, 1);
        cam->m_setkey = [this](const std::string& key) { keys.push_back(key); };
        ASSERT_EQ(cam->GetStateName(), "S_WAIT_EVENT");
    }

    UICameraControl* cam = nullptr;
    int kicks = 0;
    int ends = 0;
    std::vector<std::string> keys;
};

}  // namespace

TEST_F(CameraOverlay, AKickIsAnsweredAtTheNextStepAndThenTheTitleIsWritten) {
    // A text that the overlay would not write itself, so the step at which the title changes can
    // be seen.
    UIUtil::FindAndSetText(Panel(), UICameraControl::TITLE, "old");
    cam->m_kickcb = [this] { ++kicks; };
    Step();
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(cam->m_kickcb);
    EXPECT_EQ(TextOf(Panel(), UICameraControl::TITLE), "old") << "the title comes after the answer";
    Step();
    EXPECT_EQ(TextOf(Panel(), UICameraControl::TITLE), TP::Get(TID::home_camera_ham));
    Step(3);
    EXPECT_EQ(kicks, 1);
}

TEST_F(CameraOverlay, EveryPressDuringARunReachesTheKeyCallbackByItsNodeName) {
    StartRun();
    for (const char* button : {"Button_Exit", "Button_Social", "Button_BGChange", "Button_Camera"}) {
        Press(Panel(), button);
        // Lets the overlay handle one press before the next is sent, so the keys arrive in the
        // order of the presses.
        Step(2);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Button_Exit", "Button_Social", "Button_BGChange", "Button_Camera"}));
}

TEST_F(CameraOverlay, TheEndCallbackIsAnsweredAtTheNextStepWithoutAPress) {
    // Shown first, so that the panel being active after the end means the overlay left it alone.
    cam->Show(true);
    StartRun();
    cam->m_endcb = [this] { ++ends; };
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(cam->m_endcb);
    EXPECT_EQ(cam->GetStateName(), "S_WAIT_KICK");
    EXPECT_TRUE(Panel()->activeSelf()) << "hiding the panel is the caller's business";
    Step(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraOverlay, APressAfterTheEndIsSetIsNotHandedOn) {
    StartRun();
    cam->m_endcb = [this] { ++ends; };
    // The end request and the press are both waiting at the next step; the end wins, and three
    // steps give the press time to turn up if it had been kept.
    Press(Panel(), "Button_Exit");
    Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(keys.empty());
}

TEST_F(CameraOverlay, APressWithoutAKeyCallbackIsConsumed) {
    StartRun();
    cam->m_setkey = nullptr;
    Press(Panel(), "Button_Social");
    Step(2);
    cam->m_setkey = [this](const std::string& key) { keys.push_back(key); };
    Step(3);
    EXPECT_TRUE(keys.empty()) << "the press is gone, not kept for a later callback";
    Press(Panel(), "Button_Camera");
    Step(2);
    EXPECT_EQ(keys, std::vector<std::string>{"Button_Camera"});
}

TEST_F(CameraOverlay, GoWaitKickMidRunClearsBothCallbacksAndWaits) {
    StartRun();
    cam->m_endcb = [this] { ++ends; };
    // Both callbacks are set in the middle of a run, so there is something to clear. The kick
    // counter stays at the 1 from StartRun, which shows that they were dropped and not called.
    cam->m_kickcb = [this] { ++kicks; };
    cam->GO_WAIT_KICK();
    EXPECT_FALSE(cam->m_kickcb);
    EXPECT_FALSE(cam->m_endcb);
    Step(2);
    EXPECT_EQ(cam->GetStateName(), "S_WAIT_KICK");
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(kicks, 1);
}

TEST_F(CameraOverlay, TheShareButtonShowsWhateverTheFlag) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // Each pass starts from the opposite of what is expected, so the call has to switch both
        // buttons for either flag.
        UIWindowParts::ShowNode(Panel(), "Button_Camera", true);
        UIWindowParts::ShowNode(Panel(), "Button_Social", false);
        cam->ShowShareOrCameraButton(flag);
        EXPECT_TRUE(Shown("Button_Social"));
        EXPECT_FALSE(Shown("Button_Camera"));
    }
}

TEST_F(CameraOverlay, TheHintIconsAreThoseOfTheGesture) {
    struct Case {
        UICameraControl::ActionType type;
        bool turn, updown, zoom;
    };
    // In this order, so each case starts from what the one before showed.
    const Case cases[] = {
        {UICameraControl::ActionType::TURN, true, false, false},
        {UICameraControl::ActionType::ZOOM, false, false, true},
        {UICameraControl::ActionType::ALL, true, true, true},
        {UICameraControl::ActionType::NONE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        cam->showActionIcon(c.type);
        EXPECT_EQ(Shown("Image_TurnIcon"), c.turn);
        EXPECT_EQ(Shown("Image_UpDownIcon"), c.updown);
        EXPECT_EQ(Shown("Image_ZoomIcon"), c.zoom);
    }
}

TEST_F(CameraOverlay, ShowingNeverShowsThePlayButtonAndTheSwitchHidesBGChangeAndExit) {
    // Switched on beforehand, so that finding it hidden shows that Show itself turned it off.
    UIWindowParts::ShowNode(Panel(), "Button_Play", true);
    cam->Show(true);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(Shown("Button_Play"));
    cam->ShowSwitch(false);
    EXPECT_FALSE(Shown("Button_BGChange"));
    EXPECT_FALSE(Shown("Button_Exit"));
    EXPECT_TRUE(Shown("Image_CameraTop"));
    cam->ShowSwitch(true);
    EXPECT_TRUE(Shown("Button_BGChange"));
    EXPECT_TRUE(Shown("Button_Exit"));
    cam->Show(false);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(Shown("Button_Play"));
}

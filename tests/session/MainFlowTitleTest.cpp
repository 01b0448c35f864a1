/*
 * Drives the session flow from boot to the title and beyond, and checks which states it visits and
 * what it leaves in the global state. One fixture boots a start that stops at the title, where the
 * test pushes the button event itself; the fixture derived from it lets a tutorial player act
 * before each frame. Waits are bounded in frames and end at a named state, so a flow that stalls
 * fails the assertion instead of hanging. The visited states then tell which branch was taken.
 */
#include <string>
#include <vector>

#include "framework/UIUtil.h"
#include "model/LogicCalcControl.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"
#include "util/HierarchyUtility.h"
#include "session/TipsControl.h"
#include "session/UITitle2Control.h"
#include "stage/PreStageControl.h"
#include "tests/session/FlowWorld.h"
#include "family/PetHotel2Control.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/TutoFlowControl.h"

namespace {

// The title of a later start, closed by a press the test makes.
class MainFlowTitle : public FlowWorld {
protected:
    void ToTitle(const std::function<void()>& beforeBoot = {}) {
        Boot(Start::Play, "", beforeBoot);
        ASSERT_TRUE(RunTo("S_TITLE3", 900));
        Run(20);  // the title shows and waits for a press
    }
    // The event goes to the title's control by button name, so ToTitle has to come first: the flow
    // must have a title control, and the title must be waiting for a press.
    void PressOnTitle(const std::string& name) {
        UITitle2Control* t = Flow()->m_uititle2sm();
        ASSERT_NE(t, nullptr);
        UIUtil::PushEvent_BUTTON(t, name, std::nullopt);
    }
    // Gives -1 when there is no message control, so that a missing one cannot pass for zero game
    // starts.
    int GameStarts() const { return MessageControl::V ? MessageControl::V->m_gamestart_count : -1; }
};

TEST_F(MainFlowTitle, TheStartButtonInPlayStartsTheGame) {
    ToTitle();
    PressOnTitle("Button_Start");
    ASSERT_TRUE(RunTo("S_FORCE_AI", 120)) << State();
    EXPECT_TRUE(LogicCalcControl::V->m_force_ai);
    ASSERT_TRUE(RunTo("S_FADEOUTALL", 30));
    // The whole list is compared, so a state added, dropped or moved between S_FORCE_AI and
    // S_FADEOUTALL fails the test.
    const std::vector<std::string> want = {"S_FORCE_AI", "S_RESERVE_TIPS", "S_DATASAVE", "S_SIG_MESSAG2",
                                           "S_UPDATESHOW_ON", "S_FADEOUTALL"};
    EXPECT_EQ(VisitedFrom("S_FORCE_AI"), want);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::starting);
    EXPECT_TRUE(G::updateshow_btn_on);
    EXPECT_EQ(GameStarts(), 1);
    EXPECT_FALSE(Visited("S_PARAM_INIT"));
}

TEST_F(MainFlowTitle, ADueInterstitialReservesNoStartingTips) {
    ToTitle();
    G::request_interstation_on_uihome = true;
    PressOnTitle("Button_Start");
    ASSERT_TRUE(RunTo("S_DATASAVE", 120));
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::none);
}

TEST_F(MainFlowTitle, LeftInTutorialModeTheTutorialRestartsFromItsFirstStepAfterASave) {
    // The half-done progress is written by the beforeBoot hook, and the press has to bring it back
    // from HOWTOPLAY to FIRST.
    ToTitle([] { SettingsSaves::set_TUTORIAL_PROGRESS(TutorialProgress::HOWTOPLAY); });
    G::set_play_mode(PlayMode::TUTORIAL);
    PressOnTitle("Button_Start");
    ASSERT_TRUE(RunTo("S_PARAM_INIT", 120)) << State();
    EXPECT_TRUE(Visited("S_TITLE_START_TUTO1"));
    EXPECT_FALSE(Visited("S_FORCE_AI"));
    EXPECT_EQ(TutoFlowControl::V->tuto_prgs(), TutorialProgress::FIRST);
    // The progress reached the save on disk.
    PlayerPrefsUtil::ResetTable();
    // The table in memory is emptied and loaded again, so the value read below comes from the save
    // and not from what the flow left in memory.
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::TUTORIAL_PROGRESS(), TutorialProgress::FIRST);
}

TEST_F(MainFlowTitle, TheOptionButtonOpensTheReducedOptionsThenTheTitleWithANewPreload) {
    ToTitle();
    // Counted before the press, so that the difference at the end is the one preload caused by the
    // way back from the options.
    const size_t preloads = PreStageControl::V->m_answered.size();
    UIOptionControl* opt = Flow()->m_uioptionsm();
    ASSERT_NE(opt, nullptr);
    PressOnTitle("Button_TitleOption");
    ASSERT_TRUE(RunTo("S_SHOWOPT", 120)) << State();
    // The flow's S_SHOWOPT and the option screen's own state machine advance separately. The
    // screen gets up to 60 more frames to reach S_WAIT_EVENT before the exit press is pushed.
    for (int i = 0; i < 60 && opt->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
    ASSERT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
    EXPECT_TRUE(opt->m_fromTitleOrHome);
    for (const std::string& area : UIOptionControl::HomeOnlyAreas()) {
        engine::Node* n = HierarchyUtility::FindGameObject(opt->m_panel.get(), area);
        ASSERT_NE(n, nullptr) << area;
        EXPECT_FALSE(n->activeSelf()) << area << " is for home only";
    }
    UIUtil::PushEvent_BUTTON(opt, "Button_Exit", std::nullopt);
    ASSERT_TRUE(RunTo("S_TITLE3", 120)) << State();
    EXPECT_FALSE(opt->m_panel->activeSelf());
    ASSERT_EQ(PreStageControl::V->m_answered.size(), preloads + 1);
    EXPECT_EQ(PreStageControl::V->m_answered.back(), PreStageControl::REQ::preload);
    EXPECT_FALSE(Visited("S_DATASAVE"));
}

TEST_F(MainFlowTitle, APendingDestroySignalIsDroppedWhenTheTitleShows) {
    Boot(Start::Play);
    ASSERT_TRUE(RunTo("S_SETUP_STAGE2", 900));
    // Set one stop before the title, so the signal is still pending when S_TITLE3 begins; one more
    // frame is run before it is read.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    ASSERT_TRUE(RunTo("S_TITLE3", 30));
    Run(1);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

// The tutorial path of a start whose animal type has not finished its tutorial, played as a
// player does.
class TutorialPath : public MainFlowTitle {
protected:
    // Steps until the flow is in the state, the player answering the tutorial on the way.
    ::testing::AssertionResult PlayTo(const std::string& state, int maxFrames) {
        // The player acts before each frame, and the loop ends as soon as the state is reached, so
        // no answer is given in the target state itself.
        for (int i = 0; i < maxFrames && State() != state; ++i) {
            player.Act();
            Run(1);
        }
        return Reached(state);
    }
    TutorialPlayer player;
};

TEST_F(TutorialPath, TheGameStartCheckRunsBeforeAndAfterTheFirstPart) {
    Boot(Start::Play, "", [] { G::set_play_mode(PlayMode::TUTORIAL); });
    player.name = "Kiki";
    ASSERT_TRUE(PlayTo("S_FADEOUTALL", 6000)) << State();
    EXPECT_FALSE(Visited("S_TITLE3"));
    EXPECT_EQ(GameStarts(), 2);
    EXPECT_EQ(G::pp()->name(), "Kiki");
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
}

TEST_F(TutorialPath, AHamsterTakenBackFromTheHotelReturnsToTheTitleWithoutTheSave) {
    // The flag is a static member, so it can be set before the flow is booted.
    TutoFlowControl::s_pethotel = true;
    Boot(Start::Play, "", [] { G::set_play_mode(PlayMode::TUTORIAL); });
    engine::Node* hotelNode = engine::Node::Create("PetHotel");
    hotelNode->MarkPersistent();
    PetHotel2Control* hotel = hotelNode->AddComponent<PetHotel2Control>();
    hotel->m_answer = PetHotel2Control::STATUS_RETURNED;
    player.petHotel = "Button_YES";
    ASSERT_TRUE(PlayTo("S_TITLE3", 6000)) << State();
    EXPECT_TRUE(Visited("S_TUTO_FLOW"));
    EXPECT_TRUE(TutoFlowControl::V->m_pet_backed);
    EXPECT_EQ(hotel->m_returns, 1);
    EXPECT_FALSE(Visited("S_DATASAVE"));
    EXPECT_FALSE(Visited("S_SIG_MESSAG2"));
    // One start only, against two when the tutorial is played through to S_FADEOUTALL.
    EXPECT_EQ(GameStarts(), 1);
}

}  // namespace

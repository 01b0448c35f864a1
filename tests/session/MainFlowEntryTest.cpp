/*
 * Follows a start from its title to home input and steps in on the way. The tests run to a named
 * state, change a save, a flag in G or a signal at that point, and then check which states follow
 * and what the screens show. The moment of the change matters, since the flow reads each value at
 * a certain state: the road asks for the calculation, runs it, checks the relation group and goes
 * on to home. Visits add up from the boot on, so tests that loop over cases call TearDown and
 * SetUp for a fresh world each time.
 */
#include <string>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIUtil.h"
#include "engine/LocalPushPlugin.h"
#include "stage/Camera2Control.h"
#include "model/LogicCalcControl.h"
#include "model/LogicLeaveControl.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "session/UIHomeControl.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UITitle2Control.h"
#include "session/UIUpdateShowControl.h"
#include "services/LocalPushApp.h"
#include "stage/ToiletControl.h"
#include "util/EnumUtil.h"
#include "tests/session/FlowWorld.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/FureaiTutoControl.h"
#include "util/HierarchyUtility.h"

namespace {

// A later start taken from its title into the stage set-up and home.
class MainFlowEntry : public FlowWorld {
protected:
    // Boots, closes the title with its start button and runs to the state.
    bool StartTo(const std::string& state, const std::function<void()>& beforeBoot = {}) {
        Boot(Start::Play, "", beforeBoot);
        if (!RunTo("S_TITLE3", 900)) return false;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        return RunTo(state, 900);
    }
    UIUpdateShowControl* Notice() const { return Flow()->m_uiupdtshowsm(); }
    // A missing control, a missing panel and a hidden panel all count as closed, so this can be
    // asked before the notice exists.
    bool NoticeOpen() const {
        engine::Node* p = Notice() ? Notice()->m_panel.get() : nullptr;
        return p && p->activeSelf();
    }
    // Pages through the notice and declines the tips offer after it.
    void CloseNotice() {
        // Up to 40 rounds of 15 frames, 600 in all. The question window is looked up by its
        // registration and not by whether it is shown, so NO is pushed in each round that finds
        // it. The loop just ends if the notice stays open; the caller has to check where the flow
        // went.
        for (int i = 0; i < 40 && State() == "S_UPDATE_SHOW"; ++i) {
            if (NoticeOpen()) UIUtil::PushEvent_BUTTON(Notice(), "Button_UpdateTextNext", std::nullopt);
            if (StateManager* ask = MainEventMachine::GetStateManager("UI2BtnwinControl"))
                UIUtil::PushEvent_BUTTON(ask, "Button_NO", std::nullopt);
            Run(15);
        }
    }
    std::string HeaderName() const {
        engine::Node* n = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), "Text_Name");
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(MainFlowEntry, AStartReachesHomeInput) {
    ASSERT_TRUE(StartTo("S_PREPARE_INPUT")) << State();
    EXPECT_TRUE(UIUtil::IsHome());
    // An ordinary start takes the road through the calculation and passes by the notice.
    EXPECT_TRUE(Visited("S_CALL_AIPLAY"));
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_FALSE(Visited("S_UPDATE_SHOW"));
    EXPECT_FALSE(NoticeOpen());
}

TEST_F(MainFlowEntry, ANewReleaseOpensTheNoticeOnceRecordingTheReleaseFirst) {
    // Deleting the key before the boot makes the running release look new. It has to be gone
    // before S_CHEC_UPDATESHOW decides.
    ASSERT_TRUE(StartTo("S_CHEC_UPDATESHOW", [] { engine::Engine::Current().prefs().DeleteKey("updateshow_version_key"); }));
    ASSERT_TRUE(RunTo("S_UPDATE_SHOW", 5));
    // Nobody presses anything for 120 frames: the flow must stay in the notice by itself.
    Run(120);
    EXPECT_EQ(State(), "S_UPDATE_SHOW");
    EXPECT_TRUE(NoticeOpen());
    // A quit now would find the release recorded: the next start opens nothing.
    EXPECT_EQ(engine().prefs().GetString("updateshow_version_key", ""), G::releaseVersion.value_or("?"));
    EXPECT_FALSE(Flow()->updateshow_need_fetch());
    LogicCalcControl::V->m_force_ai = false;
    CloseNotice();
    // Closed, the flow goes on to the calculation (which takes and clears the forced run).
    ASSERT_TRUE(Visited("S_SETBGM1") || RunTo("S_SETBGM1", 10)) << State();
    // CloseNotice advances 15 frames at a time, so the flow may already be past this state. An
    // earlier visit therefore counts as well, since RunTo would wait for a state that has gone by.
    EXPECT_TRUE(Visited("S_ASK_AIPLAY") || RunTo("S_ASK_AIPLAY", 10)) << State();
}

TEST_F(MainFlowEntry, AnAnswerNoneSkipsTheCalculation) {
    ASSERT_TRUE(StartTo("S_SETUP_STAGE1", [] { SettingsSaves::set_TUTORIAL_PROGRESS(TutorialProgress::ENTRY); }));
    // In the tutorial the life-cycle logic answers none to the home entry.
    G::set_play_mode(PlayMode::TUTORIAL);
    // The home entry's request runs the tutorial's skip road, which answers right after the title.
    TutoFlowControl::s_skip_op1 = true;
    TutoFlowControl::V->set_tuto_prgs(TutorialProgress::FIRST);
    ASSERT_TRUE(RunTo("S_HIDE_LOADING", 300)) << State();
    // A name the header would show only after a refresh.
    G::pp()->set_name("Zed");
    ASSERT_TRUE(RunTo("S_NEWICON", 300)) << State();
    // The tutorial road passes S_TUTO2 in place of the calculation and the group check. The new
    // name was set after loading and does not reach the header, so the refresh belongs to the
    // calculation road, as the next test shows from the other side.
    EXPECT_TRUE(Visited("S_TUTO2"));
    EXPECT_FALSE(Visited("S_CALL_AIPLAY"));
    EXPECT_FALSE(Visited("S_CHECK_RGROUP"));
    EXPECT_NE(HeaderName(), "Zed");
}

TEST_F(MainFlowEntry, AfterTheCalculationTheHeaderIsRefreshed) {
    ASSERT_TRUE(StartTo("S_CALL_AIPLAY"));
    // The name changes once the flow is already in the calculation, so the header can show it at
    // S_NEWICON only through a refresh that comes later.
    G::pp()->set_name("Zed");
    ASSERT_TRUE(RunTo("S_NEWICON", 600)) << State();
    EXPECT_EQ(HeaderName(), "Zed");
}

TEST_F(MainFlowEntry, ATimerRequestInTheFrameOfTheEntryStillGetsTheFlowItsAnswer) {
    ASSERT_TRUE(StartTo("S_ASK_AIPLAY"));
    bool timerAnswered = false;
    // Two requests meet in one frame: this one from the timer and the flow's own. Leaving
    // S_ASK_AIPLAY for S_CALL_AIPLAY shows that the flow got its answer, and the flag shows that
    // the timer's callback was not dropped for it. The callback writes to a local, which lives
    // until the test ends.
    LogicLeaveControl::V->Req(LogicLeaveControl::E::timer, [&](LogicLeaveControl::R) { timerAnswered = true; });
    ASSERT_TRUE(RunTo("S_CALL_AIPLAY", 120)) << State();
    EXPECT_TRUE(timerAnswered);
}

TEST_F(MainFlowEntry, RelationGroupAAfterTheCalculationIsGameOverBeforeInput) {
    ASSERT_TRUE(StartTo("S_CALL_AIPLAY"));
    // Stops on the frame the calculation reports done, while the flow still stands in
    // S_CALL_AIPLAY. That is the gap in which the closeness can be replaced after the calculation
    // and before the group check reads it.
    for (int i = 0; i < 600 && !Flow()->aiplay_done(); ++i) Run(1);
    ASSERT_EQ(State(), "S_CALL_AIPLAY");
    // The calculation has called back; below the record's own floor: a raw value, past the setter.
    PlayerPrefsUtil::SetString(SettingsSaves::CLOSENESS_KEY, "-8000");
    ASSERT_TRUE(RunTo("S_GAMEOVER", 600)) << State();
    EXPECT_FALSE(Visited("S_PREPARE_INPUT"));
    EXPECT_FALSE(Visited("S_NEWICON"));
}

TEST_F(MainFlowEntry, APendingDestroySignalAfterTheCalculationStartsTheTearDown) {
    ASSERT_TRUE(StartTo("S_CALL_AIPLAY"));
    ASSERT_TRUE(RunTo("S_CHECK_RGROUP", 600));
    // The signal is raised on the way in, before the play loop is reached; the flow must act on it
    // there too.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    ASSERT_TRUE(RunTo("S_FADEOUT", 5)) << State();
}

TEST_F(MainFlowEntry, AfterACageChangeTheUpdateButtonComesHalfASecondLater) {
    for (bool longfade : {false, true}) {
        SCOPED_TRACE(longfade);
        // The fixture is already set up when the body starts, so each round first takes that world
        // down and builds a new one. This also keeps the S_WAIT visit of one round out of the
        // next.
        TearDown();
        SetUp();
        ASSERT_TRUE(StartTo("S_PARAM_CALC_START"));
        G::cage_request_longfade = longfade;
        ASSERT_TRUE(RunTo("S_IS_LONGFADE", 5));
        // Measured in engine seconds, not frames, so the bounds do not depend on the length of a
        // step.
        const double t0 = engine().time();
        ASSERT_TRUE(RunTo("S_SHOW_UPDATEBTN", 60));
        const double waited = engine().time() - t0;
        // The request is used up in both rounds, also where it was false from the start.
        EXPECT_FALSE(G::cage_request_longfade);
        EXPECT_EQ(Visited("S_WAIT"), longfade);
        if (longfade) EXPECT_GE(waited, 0.5);
        else EXPECT_LT(waited, 0.1);
    }
}

TEST_F(MainFlowEntry, TheStrokingTutorialStartsOnlyForAHealthyHamsterOutsideTheCafeTutorial) {
    // For cafe, no value means no cafe tutorial and false means one under way. done is what the
    // stroking tutorial's own mark should read afterwards: no value if it was not started, false
    // once it has begun.
    struct Case {
        const char* name;
        int closeness;
        std::optional<bool> cafe;
        std::optional<bool> done;
        bool resumed;
    };
    const Case cases[] = {
        {"heart icon bad", -2138, std::nullopt, std::nullopt, false},
        {"cafe tutorial under way", 0, false, std::nullopt, false},
        {"healthy, no cafe tutorial", 0, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartTo("S_CAMTELOP1", [] { PlayerPrefsUtil::SetString(SettingsSaves::FUREAI_TUTO_DONE_KEY, ""); }));
        // All three values are set at S_CAMTELOP1, ahead of S_FUREAI_TUTOON, where they decide.
        G::pp()->set_closeness(c.closeness);
        G::set_tutoadv_cafe_status(c.cafe);
        G::request_interstation_on_uihome = true;
        ASSERT_TRUE(RunTo("S_FUREAI_TUTOON", 120)) << State();
        EXPECT_EQ(G::fureai_tuto_done(), c.done);
        // The healthy row gives a count of 1, the HAMCAM camera, a cleared interstation request
        // and a visit to S_DELALLTOILET. The other two rows give 0, another camera mode, a request
        // that still stands and no such visit.
        EXPECT_EQ(FureaiTutoControl::V->m_resume_count, c.resumed ? 1 : 0);
        EXPECT_EQ(Camera2Control::V->m_mode == Camera2Control::MODE::HAMCAM, c.resumed);
        EXPECT_EQ(G::request_interstation_on_uihome, !c.resumed);
        ASSERT_TRUE(RunTo("S_PREPARE_INPUT", 30));
        EXPECT_EQ(Visited("S_DELALLTOILET"), c.resumed);
    }
}

TEST_F(MainFlowEntry, TheCaptionAndThePushNoticesComeOnlyOnTheFirstEntryAfterASetUp) {
    // A notice the re-scheduling cancels, as every one of its codes.
    const int code = static_cast<int>(EnumUtil::GetValues<LocalPushApp::VALUE>().front());
    engine::LocalPushPlugin& push = engine::LocalPushPlugin::Instance();
    ASSERT_TRUE(StartTo("S_FADE3D_IN3"));
    // Placed after the boot and before the re-scheduling, so that its absence at S_PREPARE_INPUT
    // proves a cancel.
    push.Schedule("m", "t", 60, code);
    ASSERT_TRUE(RunTo("S_PREPARE_INPUT", 300));
    EXPECT_EQ(push.scheduled().count(code), 0u);
    auto caption = [&] {
        engine::Node* n = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), "Image_CameraTelopArea");
        return n && n->activeInHierarchy();
    };
    EXPECT_TRUE(caption());
    EXPECT_FALSE(Flow()->is_startup());
    Run(90);  // the caption's time passes
    // The caption must have gone by itself first; otherwise its return on the second entry could
    // not be told from the first showing.
    ASSERT_FALSE(caption());
    // The return check enters the calculation with the stage standing.
    visited.clear();
    push.Schedule("m", "t", 60, code);
    // The away-time calculation reschedules once at its end; the start-up pass must not add its own.
    int cancels = 0;
    // Counts cancels of this one code. The recorder refers to a local, so it is taken off again
    // before the test ends.
    push.SetRecorderForTest([&](const engine::LocalPushPlugin::Call& c) {
        cancels += c.kind == engine::LocalPushPlugin::Call::Kind::Cancel && c.requestCode == code;
    });
    Flow()->Goto(MakeStateRef(Flow(), &UIMainControl::S_CALL_AIPLAY, "S_CALL_AIPLAY"));
    // One frame lets the jump take effect before the loop starts to ask for S_PREPARE_INPUT.
    Run(1);
    for (int i = 0; i < 600 && State() != "S_PREPARE_INPUT"; ++i) {
        Run(1);
        // Looked at on each frame, because a caption shown briefly would be missed by a check at
        // the end.
        ASSERT_FALSE(caption()) << State();
    }
    // The caption's state is passed on this road too, yet shows nothing, and the stage is not set
    // up again.
    EXPECT_TRUE(Visited("S_CAMTELOP1"));
    EXPECT_FALSE(Visited("S_SETUP_STAGE1"));
    push.SetRecorderForTest(nullptr);
    EXPECT_EQ(cancels, 1);
    push.Cancel(code);
}

TEST_F(MainFlowEntry, ABreedAndSkinRepairIsToldInTheMessageWindow) {
    ASSERT_TRUE(StartTo("S_FADE3D_IN3"));
    // Raised after the stage has faded in, just ahead of the state that reads it.
    G::error_hamtype_skin1 = true;
    ASSERT_TRUE(RunTo("S_SHOWERR_IF_TYPERROR", 5));
    // After ten frames the flow still waits for the window to be closed, though the flag is
    // already cleared, so the message is not told twice.
    Run(10);
    EXPECT_EQ(State(), "S_SHOWERR_IF_TYPERROR");
    EXPECT_FALSE(G::error_hamtype_skin1);
    auto* w = Flow()->m_uimsgwinsm();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->m_panel->activeInHierarchy());
    engine::Node* text = HierarchyUtility::FindGameObject(w->m_panel.get(), "Text_MessageWindow");
    ASSERT_NE(text, nullptr);
    // Compared with the text table, so a change of wording or language does not break the test.
    EXPECT_EQ(text->GetComponent<engine::Text>()->text, TP::Get(TID::skinerr_reset));
    UIUtil::PushEvent_BUTTON(w, "Button_WindowClose", std::nullopt);
    ASSERT_TRUE(RunTo("S_SET_LOCALPUSH1", 30)) << State();
}

}  // namespace

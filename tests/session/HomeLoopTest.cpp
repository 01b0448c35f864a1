/*
 * Runs the main flow from boot through the title into S_GAMEPLAY and checks how that state answers
 * button names, flags and due checks. The fixture does the boot, closes windows and resets global
 * switches, while the tests set a condition, advance the flow and read its state name, its list of
 * visited states and the name it still holds. A name goes in through OnHomeInput, Poke() makes the
 * flow act on it at once, and the new state is read after a further Step(). Much of what is set
 * lives in globals and singletons, so a condition has to be in place before the step that should
 * react to it.
 */
#include <string>
#include <vector>

#include "behaviour/FureaiEnterTouchControl.h"
#include "engine/ads/AdSimulator.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "engine/ui/Image.h"
#include "framework/SoundManager.h"
#include "framework/UINumber.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIUtil.h"
#include "screens/UISpecialControl.h"
#include "session/UITitle2Control.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/AdAIControl.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitialControl.h"
#include "session/TipsControl.h"
#include "session/UIHomeControl.h"
#include "session/UIUpdateShowControl.h"
#include "screens/UIChildDaysWinControl.h"
#include "screens/UIMissionControl.h"
#include "screens/UITimeLeftControl.h"
#include "shop/UIFoodControl.h"
#include "shop/UIShopControl.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UILevelWinControl.h"
#include "tests/session/FlowWorld.h"
#include "screens/UIOptionControl.h"
#include "util/HierarchyUtility.h"

namespace {

// A later start taken from its title into the home loop.
class HomeLoop : public FlowWorld {
protected:
    // These switches are global and outlive the fixture. A failed ASSERT leaves a test before its
    // own reset lines, so they are cleared here; otherwise the next test would start with its home
    // input blocked.
    void TearDown() override {
        G::tutoadv_disable_home_key = false;
        G::homekey_input_desable = false;
        G::PlayInBG = false;
        FlowWorld::TearDown();
    }
    // Boots, closes the title with its start button and runs to the state.
    bool StartTo(const std::string& state, const std::function<void()>& beforeBoot = {}) {
        // Each wait has its own limit of 900 steps, and false means that one of the two states was
        // not reached. The start button is pressed only once the title is in S_TITLE3 and has run
        // 20 more steps.
        Boot(Start::Play, "", beforeBoot);
        if (!RunTo("S_TITLE3", 900)) return false;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        return RunTo(state, 900);
    }
    bool Loop() {
        if (!StartTo("S_GAMEPLAY")) return false;
        // Reaching S_GAMEPLAY once is not enough, as the flow may leave it again at once. Two more
        // steps show that it stays there; if not, the callers print the state it went to.
        Run(2);
        return State() == "S_GAMEPLAY";
    }
    UIHomeControl* Home() const { return Flow()->m_uihomesm(); }
    // In the home loop with the return check done (branches that leave home call for it).
    bool AtHome() {
        // Both conditions are needed: with m_ai_ok off, S_GAMEPLAY goes to the return check and
        // leaves a button name waiting. They are tested before each step, so a flow that is
        // already ready is not moved on.
        for (int i = 0; i < 900; ++i) {
            if (State() == "S_GAMEPLAY" && Flow()->m_ai_ok()) return true;
            Step();
        }
        return false;
    }
    // Closes the windows a branch opened that wait for the player: the level window, the special
    // menu, and the update notice's pages with its tips offer.
    // The missions window pages through its help pages first, when they are due.
    void CloseMissions() {
        // One call presses one button. While the help pages show, the press goes to their own
        // state machine; CloseWaitingWindows calls again in its next round, until the pages are
        // through and the exit button gets the press.
        const UIMissionControl* missions = Flow()->m_uimissionsm();
        if (missions && missions->GetStateName() == "S_ShowOnesan")
            UIUtil::PushEvent_BUTTON(MainEventMachine::GetStateManager("UIOnesanControl"), "Button_TutorialTextNext",
                                     std::nullopt);
        else
            UIUtil::PushEvent_BUTTON(Flow()->m_uimissionsm(), "Button_Exit", std::nullopt);
    }
    // A mail's offer window says no.
    void DeclineOffer() {
        // The mail's id decides which of two window classes is open, and the press must go to that
        // class's state machine, found by its name.
        const bool lucky = Flow()->m_mail_id == UIMainControl::MAILID::lucky;
        const char* cls = lucky ? UIMainControl::UI_ADWIN2_CONTROL : UIMainControl::UI_ADWIN_CONTROL;
        UIUtil::PushEvent_BUTTON(MainEventMachine::GetStateManager(cls), "Button_NO", std::nullopt);
    }
    void CloseWaitingWindows() {
        // Each round makes at most one press and then runs 10 steps, so 60 rounds give a branch up
        // to 600 steps to come home. Nothing is returned; a branch that is still stuck shows up in
        // the caller's next AtHome().
        for (int i = 0; i < 60 && State() != "S_GAMEPLAY"; ++i) {
            const auto& stack = G::current_ui_list();
            const std::string top = stack.empty() ? "" : stack.back();
            // The top of the window list is looked at before the state, because this window can
            // lie over another one and has to be answered first.
            if (top == "UI2BtnwinControl")
                UIUtil::PushEvent_BUTTON(Flow()->m_ui2btnwinsm(), "Button_NO", std::nullopt);
            else if (State() == "S_LEVEL_WIN_DIALOG")
                UIUtil::PushEvent_BUTTON(Flow()->m_uilevelwinsm(), "Button_WindowClose", std::nullopt);
            else if (State() == "S_UPDATE_SHOW1")
                UIUtil::PushEvent_BUTTON(Flow()->m_uiupdtshowsm(), "Button_UpdateTextNext", std::nullopt);
            else if (State() == "S_CHILDDAYS")
                UIUtil::PushEvent_BUTTON(Flow()->m_uichilddyassm(), "Button_WindowClose", std::nullopt);
            else if (State() == "S_FOOD_TIMELEFT")
                UIUtil::PushEvent_BUTTON(Flow()->m_uitimeleftsm(), "Button_WindowClose", std::nullopt);
            else if (State() == "S_SHOW_MISSIONLIST")
                CloseMissions();
            else if (State() == "S_SHOW_UIFOOD")
                UIUtil::PushEvent_BUTTON(Flow()->m_uifoodsm(), "Button_Exit", std::nullopt);
            else if (State() == "S_SHOW_UISHOP")
                UIUtil::PushEvent_BUTTON(Flow()->m_uishopsm(), "Button_Exit", std::nullopt);
            else if (State() == "S_SHOW_SPECIAL")
                UIUtil::PushEvent_BUTTON(Flow()->m_uispecialsm(), "Button_Exit", std::nullopt);
            else if (State() == "S_AD_CONTROL")
                DeclineOffer();
            else if (State() == "S_SHOWOPT2" && Flow()->m_uioptionsm()->GetStateName() == "S_WAIT_EVENT")
                UIUtil::PushEvent_BUTTON(Flow()->m_uioptionsm(), "Button_Exit", std::nullopt);
            // These steps also run when no branch matched, so states that move on by themselves
            // get their time.
            Run(10);
        }
    }
    bool NodeOn(const char* name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Home()->m_panel.get(), name);
        return n && n->activeSelf();
    }
    // The flow takes one step now, as the home screen makes it after a delivery.
    void Poke() { UIMainControl::ForceUpdate(); }
    // The digits the header's money number shows, by sprite name.
    std::string HeaderMoney() const {
        // Reads the sprites on screen and not the stored coins, so a test can tell whether the
        // header was redrawn after the coins changed.
        engine::Node* n = HierarchyUtility::FindGameObject(Home()->m_panel.get(), "MoneyNumber");
        auto* number = n ? n->GetComponent<UINumber>() : nullptr;
        if (!number) return "(none)";
        std::string shown;
        // Digits with a switched-off node are left out. Each name is followed by a comma, so
        // active sprites a and b give "a,b,", and names of different lengths cannot run together.
        for (const auto& d : number->m_targets)
            if (engine::Image* digit = d.get(); digit && digit->node()->activeSelf()) shown += digit->spriteName() + ",";
        return shown;
    }
};

// A button name to send and the state expected one step after the flow has taken it.
struct RowCase {
    const char* name;
    const char* state;
};

// Every row of the dispatch table reaches its state from a plain press.
TEST_F(HomeLoop, EveryButtonRowReachesItsState) {
    ASSERT_TRUE(Loop()) << State();
    // The expected state is the first one after the press, not the end of the branch; a branch may
    // go on from there to a window that CloseWaitingWindows has to close.
    const RowCase rows[] = {
        {"Button_Camera", "S_CAMERA"},          {"Button_Focus", "S_Focus"},
        {"Button_Eat", "S_Food"},               {"Button_Touch", "S_TOUCH_CHECK1"},
        {"Button_Shop", "S_SHOP"},              {"Button_Special", "S_SPECIAL"},
        {"Button_Mail", "S_MAIL"},              {"Button_Lucky", "S_MAIL2"},
        {"Button_FoodArea", "S_FOOD_TIMELEFT"}, {"Button_WindowClose", "S_WINDOW_CLOSE"},
        {"Button_ShowUpdate", "S_START_UPDATEDLG"}, {"Button_LevelArea", "S_SHOW_LEVELWIN"},
        {"Button_DayArea", "S_CHILDDAYS"},      {"Button_Mission", "S_MISSIONLIST"},
        {"Button_Option", "S_ADBANNER_OFF13"},
    };
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.name);
        // A flow that cannot come home ends the whole test, since later rows could not start. A
        // wrong state is only an EXPECT, so the remaining rows still run.
        ASSERT_TRUE(AtHome()) << State();
        Flow()->OnHomeInput(std::string(r.name));
        Poke();
        EXPECT_FALSE(Flow()->m_input_key_val) << "a matched name is cleared";
        Step();
        EXPECT_EQ(State(), r.state);
        // Without this, a window waiting for the player would hold the flow until the next row's
        // AtHome() runs out of steps.
        CloseWaitingWindows();
    }
    // The two rows without a name, and the destroy signal and the permission rows.
    ASSERT_TRUE(AtHome()) << State();
    // No name is sent here: the flag alone makes the flow leave the loop.
    AdAIControl::V->m_disp_mail = true;
    Poke();
    Step();
    EXPECT_EQ(State(), "S_BLINK_MAILBTN");
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 120));
    FureaiEnterTouchControl::V->m_kick_fureai = true;
    Poke();
    Step();
    EXPECT_EQ(State(), "S_GO_FUREAI");
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 600));
    // The flag has to be used up by the visit, or the loop would start another one as soon as it
    // is back.
    EXPECT_FALSE(FureaiEnterTouchControl::V->m_kick_fureai);
    // Last, as its guide pages wait for the player.
    ASSERT_TRUE(AtHome()) << State();
    Flow()->OnHomeInput(std::string("Button_Switch"));
    Poke();
    EXPECT_FALSE(Flow()->m_input_key_val);
    Step();
    EXPECT_EQ(State(), "S_CHECK_BYOKI");
}

TEST_F(HomeLoop, APressGoesThroughInItsDeliveryFrame) {
    ASSERT_TRUE(Loop()) << State();
    // This press goes through the home screen's own state machine, without OnHomeInput or Poke().
    // An empty name after the first step could also mean that nothing arrived; S_SHOP after the
    // second proves that it was delivered and taken.
    UIUtil::PushEvent_BUTTON(Home(), "Button_Shop", std::nullopt);
    Step();
    EXPECT_FALSE(Flow()->m_input_key_val);
    Step();
    EXPECT_EQ(State(), "S_SHOP");
}

TEST_F(HomeLoop, OrderAndGuards) {
    ASSERT_TRUE(Loop()) << State();
    // The destroy signal wins over any name; the name is kept for later.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    // The name is accepted although the signal is already set, so the choice between them falls
    // when the flow acts, not when the press comes in.
    Flow()->OnHomeInput(std::string("Button_Shop"));
    Poke();
    Step();
    EXPECT_EQ(State(), "S_FADEOUT");
    EXPECT_EQ(Flow()->m_input_key_val, std::optional<std::string>("Button_Shop"));
}

TEST_F(HomeLoop, InputGuardsClearOrDropTheName) {
    ASSERT_TRUE(Loop()) << State();
    G::homekey_input_desable = true;
    Flow()->OnHomeInput(std::string("Button_Eat"));
    Poke();
    Run(2);
    EXPECT_EQ(State(), "S_GAMEPLAY");
    // A name still held here could be served as soon as the switch is turned off again.
    EXPECT_FALSE(Flow()->m_input_key_val);
    G::homekey_input_desable = false;

    G::tutoadv_disable_home_key = true;
    Flow()->OnHomeInput(std::string("Button_Eat"));
    // Checked with no step in between: this switch turns the name away inside OnHomeInput itself.
    EXPECT_FALSE(Flow()->m_input_key_val);
    G::tutoadv_disable_home_key = false;

    // An unknown name stays until a later press replaces it.
    Flow()->OnHomeInput(std::string("Button_Nothing"));
    Poke();
    Run(2);
    EXPECT_EQ(State(), "S_GAMEPLAY");
    EXPECT_EQ(Flow()->m_input_key_val, std::optional<std::string>("Button_Nothing"));
    // Nothing goes while the application is in the background.
    G::PlayInBG = true;
    // Replaces the unknown name left from above, and is then held while the flag is on.
    Flow()->OnHomeInput(std::string("Button_Shop"));
    Run(3);
    EXPECT_EQ(State(), "S_GAMEPLAY");
    G::PlayInBG = false;
    // No new press is made: the held name is served within two steps of the flag going off.
    Run(2);
    EXPECT_EQ(State(), "S_SHOP");
}

TEST_F(HomeLoop, StrokingTutorialDueIgnoresTouchButServesADoubleTap) {
    ASSERT_TRUE(Loop()) << State();
    G::set_fureai_tuto_done(false);
    Flow()->OnHomeInput(std::string("Button_Touch"));
    Poke();
    Run(2);
    EXPECT_EQ(State(), "S_GAMEPLAY");
    // The touch press is used up without a change of state, so it cannot fire later when the
    // tutorial is done.
    EXPECT_FALSE(Flow()->m_input_key_val);
    FureaiEnterTouchControl::V->m_kick_fureai = true;
    Run(2);
    EXPECT_EQ(State(), "S_GO_FUREAI");
}

TEST_F(HomeLoop, DueMailWinsOverOptionAndKeepsTheName) {
    ASSERT_TRUE(Loop()) << State();
    AdAIControl::V->m_disp_mail = true;
    // Flag and name are both set before the one Poke(), so the flow has to choose between them in
    // a single pass.
    Flow()->OnHomeInput(std::string("Button_Option"));
    Poke();
    Step();
    EXPECT_EQ(State(), "S_BLINK_MAILBTN");
    EXPECT_EQ(Flow()->m_input_key_val, std::optional<std::string>("Button_Option"));
}

// "Button_Eat" with the permission off goes through the return check first; in the tutorial
// play mode the check answers none and the loop comes back to it while the permission stays off.
TEST_F(HomeLoop, ReturnCheckComesBeforeTheButton) {
    ASSERT_TRUE(Loop()) << State();
    Flow()->set_m_ai_ok(false);
    Flow()->OnHomeInput(std::string("Button_Eat"));
    Poke();
    // The check must not use up the name, because the press is served from it once the check is
    // over.
    EXPECT_EQ(Flow()->m_input_key_val, std::optional<std::string>("Button_Eat"));
    ASSERT_TRUE(RunTo("S_NEED_AI_PLAY", 3));
    // From here on the list holds only the states after S_NEED_AI_PLAY, so those passed during the
    // boot do not count in the last check.
    visited.clear();
    ASSERT_TRUE(RunTo("S_CALL_AIPLAY", 5)) << State();
    EXPECT_FALSE(LogicManpukuParamControl::V->m_calc_enable) << "the satiety clock pauses";
    // Reached without a second press, from the name held since before the check.
    ASSERT_TRUE(RunTo("S_Food", 300)) << State();
    EXPECT_EQ(Flow()->m_input_key_val, std::nullopt);
    EXPECT_FALSE(Visited("S_SHOW_LOADING"));
}

TEST_F(HomeLoop, ReturnCheckInTheTutorialModeGoesBackInTheSameFrame) {
    ASSERT_TRUE(Loop()) << State();
    G::set_play_mode(PlayMode::TUTORIAL);
    Flow()->set_m_ai_ok(false);
    visited.clear();
    ASSERT_TRUE(RunTo("S_NEED_AI_PLAY", 3));
    // The answer comes; the loop is back in the frame it came, and keeps coming back.
    for (int i = 0; i < 10 && State() == "S_NEED_AI_PLAY"; ++i) Step();
    EXPECT_EQ(State(), "S_GAMEPLAY");
    Run(30);
    EXPECT_FALSE(Visited("S_CALL_AIPLAY"));
    EXPECT_TRUE(Visited("S_NEED_AI_PLAY"));
    EXPECT_FALSE(Flow()->m_ai_ok());
}

TEST_F(HomeLoop, ALowerStoredLevelStartsTheReturnCheckWithoutAPress) {
    ASSERT_TRUE(Loop()) << State();
    G::pp()->set_closeness(5000);
    // Guards the set-up: unless 5000 points give a level below the one in gp, the run that follows
    // would prove nothing.
    ASSERT_LT(G::pp()->closenessLevel(), G::gp().clossenss_level_inner());
    Run(3);
    EXPECT_TRUE(Visited("S_NEED_AI_PLAY"));
}

TEST_F(HomeLoop, ReturnHomeRearmsWithoutRefreshingTheHeader) {
    ASSERT_TRUE(Loop()) << State();
    const std::string coins = HeaderMoney();
    // Makes the stored sum differ from the digits on screen, so a refresh of the header would show
    // in the comparison at the end.
    G::pp()->set_coin(G::pp()->coin() + 123);
    // This and the next three lines put the values opposite to what home needs, so the checks
    // below pass only if the return sets them again.
    G::set_msg_onoff(false);
    G::touch_control_onoff = false;
    G::play_ui_mode = PlayUIMode::none;
    LogicManpukuParamControl::V->m_calc_enable = false;
    // The counter may already have risen during the boot, so the test compares with this value and
    // expects exactly one more request.
    const int shows = AdBannerUtil::m_show_requests;
    Flow()->OnHomeInput(std::string("Button_WindowClose"));
    Poke();
    // The test starts in S_GAMEPLAY, so waiting for that state alone would not show that the
    // return path was taken. This state on the way proves it.
    ASSERT_TRUE(RunTo("S_SHOW_TIPS_IF", 20)) << State();
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 60)) << State();
    EXPECT_TRUE(UIUtil::IsHome());
    EXPECT_TRUE(LogicManpukuParamControl::V->m_calc_enable);
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::Home);
    EXPECT_TRUE(G::msg_onoff());
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_TRUE(Home()->m_request_input);
    EXPECT_EQ(AdBannerUtil::m_show_requests, shows + 1);
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(AdBannerUtil::m_position, 1);
    EXPECT_EQ(HeaderMoney(), coins);
}

TEST_F(HomeLoop, InterstitialBeforeTheAdFreeDateIsSkipped) {
    ASSERT_TRUE(Loop()) << State();
    // One day ahead of now, so the ad-free time is still running when the request is looked at.
    SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(1));
    G::request_interstation_on_uihome = true;
    // Cleared first, so that finding it set later shows that this run set it.
    G::request_statemsg_skipping_inters = false;
    Flow()->OnHomeInput(std::string("Button_WindowClose"));
    Poke();
    Run(2);
    visited.clear();
    ASSERT_TRUE(RunTo("S_SKIPMSG1", 60)) << State();
    // Set for the message line, which takes it once.
    EXPECT_TRUE(G::request_statemsg_skipping_inters);
    // The request is used up although nothing was shown, so it does not come up again at the next
    // return home.
    EXPECT_FALSE(G::request_interstation_on_uihome);
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 60)) << State();
    EXPECT_FALSE(Visited("S_MSG_FROM_SHOP1"));
    EXPECT_EQ(AdMobInterstitialControl::V->m_play_count, 0);
}

// The parameter is true for an advertisement that fails to load and false for one that loads and
// is shown.
class InterstitialAfterTheDate : public HomeLoop, public ::testing::WithParamInterface<bool> {};

TEST_P(InterstitialAfterTheDate, MutesShowsAndRestores) {
    ASSERT_TRUE(Loop()) << State();
    // The app scene's start-up of the advertisement service, which this world does not load.
    engine::Node::Create("AdMobInitializer")->AddComponent<AdMobInitializer>();
    // A cast to a reference throws if the engine runs another advertisement service, so the test
    // cannot go on without its script.
    auto& ads = dynamic_cast<engine::ads::AdSimulator&>(engine().ads());
    if (GetParam())
        ads.ScriptLoad(engine::ads::AdFormat::interstitial, {engine::ads::LoadScript::Outcome::error, "No fill."});
    else
        ads.ScriptShow({"", 1.0});
    SettingsSaves::set_ADVERTIZEMENTLIMIT(GameTime::now().AddDays(-1));
    // Neither silence nor full volume, so a true restore can be told from a reset to either end.
    SoundManager::SetMasterVolume(0.2f);
    G::request_interstation_on_uihome = true;
    Flow()->OnHomeInput(std::string("Button_WindowClose"));
    Poke();
    ASSERT_TRUE(RunTo("S_MSG_FROM_SHOP1", 60)) << State();
    Run(5);
    EXPECT_EQ(State(), "S_MSG_FROM_SHOP1") << "the window waits for the player";
    UIUtil::PushEvent_BUTTON(Flow()->m_uimsgwinsm(), "Button_WindowClose", std::nullopt);
    ASSERT_TRUE(RunTo("S_INTERSTATIAL1", 60)) << State();
    // Only a loaded advertisement can be looked at while it shows, so the mute and the hidden
    // banner are checked in that case alone.
    if (!GetParam()) {
        Run(2);
        EXPECT_FALSE(AdBannerUtil::m_banner_wanted) << "no banner over the advertisement";
        EXPECT_EQ(SoundManager::GetMasterVolume(), 0.0f);
        EXPECT_TRUE(AdMobInterstitialControl::V->Showing());
    }
    // A failed load keeps the indicator for the show's 15 s before the callback.
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 700)) << State();
    // Holds in both cases: a failed load counts as a play too.
    EXPECT_EQ(AdMobInterstitialControl::V->m_play_count, 1);
    if (!GetParam()) {
        // The size is asserted first, because reading element 0 of an empty vector is undefined.
        ASSERT_EQ(AdMobInterstitialControl::V->m_volumes.size(), 1u);
        EXPECT_EQ(AdMobInterstitialControl::V->m_volumes[0], 0.0f);
    }
    // Checked after a failure as well as after a show: either way the player's own volume must be
    // back.
    EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), 0.2f);
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(AdBannerUtil::m_position, 1);
    EXPECT_FALSE(G::request_interstation_on_uihome);
}

// Bool() gives false and true, so the test runs once with a shown advertisement and once with a
// failed load.
INSTANTIATE_TEST_SUITE_P(LoadedOrFailed, InterstitialAfterTheDate, ::testing::Bool());

}  // namespace

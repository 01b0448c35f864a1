/*
 * Boots the whole game flow to the home screen and checks three decisions made there: when an
 * interstitial is requested, when the mail buttons appear, and when the album shows its new mark.
 * Every test first calls Loop, which leaves the flow in S_GAMEPLAY, then plants model or ad state
 * and drives the flow by frames or direct calls. Much of that state is global, such as G,
 * G::mission() and AdAIControl::V, so each test sets the values it depends on before acting.
 */
#include <string>

#include "behaviour/AnimalEventControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIUtil.h"
#include "session/UITitle2Control.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "services/AdAIControl.h"
#include "services/AdBannerUtil.h"
#include "services/UIAdwinControl.h"
#include "session/UIHomeControl.h"
#include "tests/session/FlowWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class HomeMarks : public FlowWorld {
protected:
    // Returns false when a state isn't reached within its 900-run limit, so callers assert on it
    // before touching Home() or the flow. The last check catches a flow that entered S_GAMEPLAY
    // and left it again during the two extra runs.
    bool Loop() {
        Boot(Start::Play);
        if (!RunTo("S_TITLE3", 900)) return false;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        if (!RunTo("S_GAMEPLAY", 900)) return false;
        Run(2);
        return State() == "S_GAMEPLAY";
    }
    UIHomeControl* Home() const { return Flow()->m_uihomesm(); }
    // Gives the offer at most 30 runs. The state is read again after the loop, so arriving on the
    // 30th run still counts.
    bool StepUntilOfferShown(StateManager* offer) {
        for (int i = 0; i < 30 && offer->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
        return offer->GetStateName() == "S_WAIT_EVENT";
    }
    // A node that isn't found counts as off. Only the node's own flag is read, so a hidden parent
    // doesn't change the answer.
    bool NodeOn(const char* name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Home()->m_panel.get(), name);
        return n && n->activeSelf();
    }
    // The all-daily reward achieved and received.
    static void CompleteDailyMission() {
        Mission::Item all = Mission::create_initial_item(GAD::ITID::item_mission_all_d);
        all.timestamp = GameTime::now();
        all.animaltype = G::pp()->animal_type();
        all.coin = 1;
        G::mission().Register(all);
        const int i = G::mission().Find_dailyMissionItem(GAD::ITID::item_mission_all_d);
        Mission::Item shown = G::mission().clone_item_for_display(i);
        ASSERT_TRUE(G::mission().Recieved_Mission(shown));
        ASSERT_TRUE(G::mission().IsCompAndRecvDailyMission());
    }
};

// One row of the rule: the state before the check, what happens between snapshot and check, and
// the expected request flag and task count.
struct RuleCase {
    const char* what;
    bool receivedAtOpening;
    bool receivedNow;
    int countBefore;
    int received;
    bool valuesChanged;
    bool raisedBefore;
    bool requestAfter;
    int countAfter;
};

class MissionsRule : public HomeMarks, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(MissionsRule, DecidesTheInterstitialRequest) {
    const RuleCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    G::mission().Clear();
    // A reward completed here is already in the snapshot; one completed after missionlist_snapshot
    // counts as received while the list was open.
    if (c.receivedAtOpening) CompleteDailyMission();
    G::count_tasks_for_ints = c.countBefore;
    Flow()->missionlist_snapshot();
    if (!c.receivedAtOpening && c.receivedNow) CompleteDailyMission();
    if (c.valuesChanged) G::pp()->set_coin(G::pp()->coin() + 10);
    // Set just before the check, so a row starting with true shows whether the check clears an
    // earlier request.
    G::request_interstation_on_uihome = c.raisedBefore;
    Flow()->missionlsit_checkresult(c.received);
    EXPECT_EQ(G::request_interstation_on_uihome, c.requestAfter) << c.what;
    EXPECT_EQ(G::count_tasks_for_ints, c.countAfter) << c.what;
}

// In the first row 3 + 1 = 4 is not past 4, yet the request is raised, so the first all-daily
// reward is enough by itself. In the last two rows 3 + 2 = 5 passes 4 and resets the count to 0,
// but only the row with changed values raises the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissionsRule,
    ::testing::Values(RuleCase{"first all-daily reward", false, true, 3, 1, true, false, true, 0},
                      RuleCase{"none yet", false, false, 2, 0, false, false, false, 2},
                      RuleCase{"none yet clears another's request", false, false, 2, 0, false, true, false, 2},
                      RuleCase{"1 + 3 is not past 4", true, false, 1, 3, true, true, false, 4},
                      RuleCase{"3 + 2 with a change", true, false, 3, 2, true, false, true, 0},
                      RuleCase{"3 + 2 without a change", true, false, 3, 2, false, true, false, 0}));

TEST_F(HomeMarks, DueMailShowsTheButtonsThenHomeASecondLater) {
    ASSERT_TRUE(Loop()) << State();
    G::pp()->set_numof_pellet(3);
    AdAIControl::V->m_disp_mail = true;
    ASSERT_TRUE(RunTo("S_WAIT_AWHILE", 5)) << State();
    EXPECT_TRUE(NodeOn("Button_Mail"));
    EXPECT_TRUE(NodeOn("Button_Lucky"));
    EXPECT_FALSE(AdAIControl::V->m_disp_mail);
    int frames = 0;
    // Counts single frames; the limit of 90 ends the loop if the state never changes. One second
    // is 30 frames here, with two frames of slack.
    while (State() == "S_WAIT_AWHILE" && frames < 90) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(State(), "S_BACKTO_UIHOME");

    // The pellet mail: the offer opens for the pellet, both buttons hide, then home.
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 120)) << State();
    auto* offer = dynamic_cast<UIAdwinControl*>(Flow()->m_uiadwinsm());
    ASSERT_NE(offer, nullptr);
    // Both counters are compared as differences, since booting may already have moved them.
    const int kicks = offer->m_kick_count;
    const int shows = AdAIControl::V->m_show_count;
    Flow()->OnHomeInput(std::string("Button_Mail"));
    UIMainControl::ForceUpdate();
    ASSERT_TRUE(RunTo("S_AD_CONTROL", 10)) << State();
    EXPECT_EQ(Flow()->m_mail_id, UIMainControl::MAILID::pellet);
    EXPECT_FALSE(NodeOn("Button_Mail"));
    EXPECT_FALSE(NodeOn("Button_Lucky"));
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    // The offer waits for the player, who declines.
    ASSERT_TRUE(StepUntilOfferShown(offer)) << offer->GetStateName();
    UIUtil::PushEvent_BUTTON(offer, "Button_NO", std::nullopt);
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 120)) << State();
    EXPECT_EQ(offer->m_kick_count, kicks + 1);
    EXPECT_EQ(AdAIControl::V->m_show_count, shows + 1);
}

TEST_F(HomeMarks, ManyPelletsOfferOnlyTheLuckyMail) {
    ASSERT_TRUE(Loop()) << State();
    // Nine pellets leave the pellet mail out, where three in the test above brought up both
    // buttons.
    G::pp()->set_numof_pellet(9);
    AdAIControl::V->m_disp_mail = true;
    ASSERT_TRUE(RunTo("S_WAIT_AWHILE", 5)) << State();
    EXPECT_FALSE(NodeOn("Button_Mail"));
    EXPECT_TRUE(NodeOn("Button_Lucky"));
}

TEST_F(HomeMarks, AlbumMarkFollowsUnlockedUnplayedEvents) {
    ASSERT_TRUE(Loop()) << State();
    // The event player holds the list in use (it comes with the app scene).
    if (!AnimalEventControl::V) engine::Node::Create("events")->AddComponent<AnimalEventControl>();
    // Two albums of our own: the second holds the events looked at.
    auto item = [](const char* motion) {
        EventGetTimiingItem it;
        it.motion = motion;
        return it;
    };
    // Drops the events loaded at boot, so only the four below can affect the mark.
    Flow()->event_dic.clear();
    Flow()->event_dic[LogicUtil::AlbumType::Parent] = {item("ev_p1")};
    Flow()->event_dic[LogicUtil::AlbumType::Child] = {item("ev_c1"), item("ev_c2"), item("ev_c3")};
    LogicUtil::Save_event_played_dic({{"ev_p1", {true, true}}}, LogicUtil::AlbumType::Parent, false);
    // Each pair is unlocked, then played: ev_c1 and ev_c3 are played and ev_c2 is locked, so
    // nothing is new.
    LogicUtil::EventPlayedDic flags{{"ev_c1", {true, true}}, {"ev_c2", {false, false}}, {"ev_c3", {true, true}}};
    LogicUtil::Save_event_played_dic(flags, LogicUtil::AlbumType::Child, false);
    Flow()->active_newicon();
    EXPECT_FALSE(NodeOn("Image_NewIcon")) << "played or locked only";

    flags["ev_c3"] = {true, false};  // unlocked, not yet played
    // flags is a local copy, so each change must be saved before active_newicon can see it.
    LogicUtil::Save_event_played_dic(flags, LogicUtil::AlbumType::Child, false);
    Flow()->active_newicon();
    EXPECT_TRUE(NodeOn("Image_NewIcon"));

    // Only ev_c3 changes between the checks, so the mark going off again shows that it is worked
    // out afresh on each call.
    flags["ev_c3"] = {false, false};  // locked again
    LogicUtil::Save_event_played_dic(flags, LogicUtil::AlbumType::Child, false);
    Flow()->active_newicon();
    EXPECT_FALSE(NodeOn("Image_NewIcon"));
}

}  // namespace

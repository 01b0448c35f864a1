// The stroking scene on the real stage: what it shows and restores, the strokes, the reward,
// the emotions and the closing reactions. The tests write the request as the main flow does and
// drive the stroke count through the finger pointer's count.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/AnimalFrendshipControl.h"
#include "behaviour/AnimalIcon.h"
#include "behaviour/EffectStageControl.h"
#include "behaviour/FureaiDetectControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "tests/behaviour/TouchSceneWorld.h"
#include "engine/Animation.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/UIMsgwinControl.h"
#include "model/GP.h"
#include "model/KohamForm.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "session/UIHomeControl.h"
#include "stage/ToiletControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// The packaged collider settings with one reaction line per group.
std::string Friendship(const std::string& groups, const std::string& initanim = "n_look_01") {
    // The group sections come last because each string from Line opens its own section header. An
    // empty groups string still gives a complete [collider] and [info] pair. The default initanim,
    // n_look_01, is the clip ClosingReactionsByTheirLines expects to find still playing when a
    // line brings no reaction of its own.
    return "[collider]\ntype=Cube\npos=0,0.3,0\nscale=0.8,0.6,1.1\ndebug=false\n[info]\ninitanim=" + initanim + "\n" + groups;
}
// Size is written apart from the single entry so a test can make the two disagree.
// Line("group_03", "t_touch_01,#,angry", 0) yields "[group_03]", "size=0" and
// "0=t_touch_01,#,angry", a group that claims no lines yet still has line zero.
std::string Line(const char* group, const std::string& line, int size = 1) {
    return std::string("[") + group + "]\nsize=" + std::to_string(size) + "\n0=" + line + "\n";
}

// A test goes through the same steps each time: BootToHome, SetGroup, Request, RunToStrokes, then
// Count or Finish. Request must come before Finish, because Finish waits for the called counter
// that Request sets back to zero.
class TouchScene : public TouchSceneWorld {
protected:
    AnimalFrendshipControl* Scene() const { return AnimalFrendshipControl::V; }
    // The group is set indirectly, by storing closeness points that belong to it. This overwrites
    // the player's closeness, so a test that compares closeness before and after must take its
    // first reading after this call.
    void SetGroup(GAD::RGroup g) { G::pp()->set_closeness(LogicUtil::GetClosenesspoint_by_group(g)); }
    // The child flag is written before the callback, since the callback is what makes the request
    // complete. noticeUpAtCallback starts as true so that a callback which never ran cannot look
    // like one that found the notice closed.
    void Request(bool child = false) {
        called = 0;
        noticeUpAtCallback = true;
        Scene()->m_bChild = child;
        Scene()->m_reqcb = [this] {
            ++called;
            noticeUpAtCallback = NoticeUp();
        };
    }
    // The scene moves between these two states while it counts strokes, so a test that waited for
    // just one of them could miss it. Both mean the same to the tests.
    static bool InStrokeLoop() { return SceneState() == "S_CHECK_COUNT" || SceneState() == "S_TICK1"; }
    bool RunToStrokes() { return RunUntil(InStrokeLoop, 900); }
    // The strokes the pointer's detector has counted (it exists while the pointer is on).
    // The detector is made a few frames after the scene asked for the pointer; once the scene
    // has turned the pointer off again there is nothing left to count.
    void Count(int n) {
        // The assertion is fatal only inside this helper: it returns from Count and the calling
        // test runs on. Whether the pointer was asked for is sampled once, before stepping, so the
        // wait of at most ten steps still holds if the request is taken up meanwhile. Without a
        // detector the count is silently dropped.
        FureaiFingerControl* f = FureaiFingerControl::V;
        ASSERT_TRUE(f);
        const bool asked = f->m_reqcb && f->m_req_enable_or_disable;
        for (int i = 0; i < 10 && (asked || f->m_curfunc.name != std::string("S_WAIT_REQCB")) && !f->m_fdc; ++i) Step(1);
        if (!f->m_fdc) return;
        f->m_fdc->m_count = n;
    }
    // The cast gives null when no such manager is registered or it has another type, and NoticeUp
    // then reports that no notice is showing.
    static UIMsgwinControl* Msgwin() {
        return dynamic_cast<UIMsgwinControl*>(MainEventMachine::GetStateManager("UIMsgwinControl"));
    }
    static bool NoticeUp() {
        UIMsgwinControl* w = Msgwin();
        return w && w->m_panel && w->m_panel->activeSelf();
    }
    // The tenth stroke, the notice closed, the scene called back.
    bool Finish() {
        // Setting ten again is harmless when a test has already counted to ten itself. The notice
        // has to be up before the button event is pushed, as the event is aimed at that window.
        // False means that either the notice or the callback did not arrive within its step limit.
        Count(10);
        if (!RunUntil(NoticeUp, 900)) return false;
        Step(5);
        UIUtil::PushEvent_BUTTON(Msgwin(), "Button_WindowClose", std::nullopt);
        return RunUntil([this] { return called > 0; }, 120);
    }
    // Names come out in child order, so expected lists such as {"emo_08", "emo_02"} also check
    // which effect was placed first. A missing root counts as no effects.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        engine::Node* root = EffectStageControl::V && EffectStageControl::V->m_root ? EffectStageControl::V->m_root.get() : nullptr;
        for (int i = 0; root && i < root->childCount(); ++i) out.push_back(root->GetChild(i)->name());
        return out;
    }
    // Effect templates for every emotion, placed at the head.
    void AddEffectTemplates() {
        // The booted stage already has this component, so its templates and bone table are
        // replaced first and Start is then called by hand to take them in. The two-digit suffix
        // ties a template to its emotion, for example 07 to angry and 08 to ase.
        EffectStageControl* e = EffectStageControl::V;
        e->m_templates.clear();
        for (const char* name : {"emo_01", "emo_02", "emo_04", "emo_05", "emo_07", "emo_08"}) {
            engine::ModelData d;
            engine::ModelNodeData root;
            root.name = name;
            d.nodes = {root};
            e->m_templates.push_back(std::make_shared<engine::ObjectTemplate>(name, d));
        }
        e->m_ini = "[angry]\nbone=joint_Head\n[ase]\nbone=joint_Head\n[fukigen]\nbone=joint_Head\n"
                   "[happy]\nbone=joint_Head\n[love]\nbone=joint_Head\n[question]\nbone=joint_Head\n";
        e->Start();
    }
    // Being active in the hierarchy is required, so a node under a switched-off parent counts as
    // hidden. A missing home screen or node also gives false, which means a false result alone
    // does not prove that the node exists.
    bool Visible(const char* homeNode) const {
        UIHomeControl* h = Flow()->m_uihomesm();
        engine::Node* n = h ? HierarchyUtility::FindGameObject(h->m_panel.get(), homeNode) : nullptr;
        return n && n->activeInHierarchy();
    }
    // Boxes that are switched off are skipped, so the result holds the messages currently shown,
    // in child order. Tests compare its size before and after a step, because boxes from earlier
    // cases may still be there.
    std::vector<std::string> ErrorBoxes() const {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
                if (c->GetChild(i)->activeSelf()) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }

    int called = 0;
    bool noticeUpAtCallback = true;
};

bool Near(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 0.01f; }

// Angles compared as directions, so that 180 and -180 agree.
bool SameAngles(engine::Vec3 a, engine::Vec3 b) {
    // Both the forward and the up direction are compared. Forward alone would miss a roll around
    // the viewing axis, since such a roll leaves that vector unchanged.
    return glm::length(engine::EulerToQuat(a) * engine::Vec3(0, 0, 1) - engine::EulerToQuat(b) * engine::Vec3(0, 0, 1)) < 0.01f &&
           glm::length(engine::EulerToQuat(a) * engine::Vec3(0, 1, 0) - engine::EulerToQuat(b) * engine::Vec3(0, 1, 0)) < 0.01f;
}

}  // namespace

// Follows one scene from the first stroke to the claimed reward. The key rule is that finishing
// only adds an unclaimed mission record; coins and closeness stay as they were until that record
// is claimed.
TEST_F(TouchScene, TheTenthStrokeEndsItTheGoodIconShowsOnceAndTheRewardWaitsToBeClaimed) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    SetGroup(GAD::RGroup::group_03);
    // These readings are taken after SetGroup, which changes closeness, and before the request, so
    // later differences come from the scene or the claim alone.
    const int coinBefore = G::pp()->coin();
    const int closenessBefore = G::pp()->closeness();
    const int missionsBefore = G::mission().Size();
    Request();
    ASSERT_TRUE(RunToStrokes()) << SceneState();
    Step(6);
    engine::Node* icon = AnimalIcon::V->m_fureai_icon_01.get();
    ASSERT_TRUE(icon);
    // The count goes up one at a time with a few steps between, giving the scene time to notice
    // each value. One and two must leave the icon hidden; three is the first count that shows it.
    for (int n = 1; n <= 2; ++n) {
        Count(n);
        Step(3);
    }
    EXPECT_FALSE(icon->activeSelf());
    Count(3);
    Step(3);
    EXPECT_TRUE(icon->activeSelf());
    // Taken down early: staying at three does not show it again.
    AnimalIcon::V->Hide_fureai_icon01();
    Step(40);
    EXPECT_FALSE(icon->activeSelf());
    // Nine is the last count below the limit. A full second at nine must neither leave the stroke
    // loop nor add a record.
    Count(9);
    Step(30);
    EXPECT_TRUE(InStrokeLoop()) << SceneState();
    EXPECT_EQ(G::mission().Size(), missionsBefore);
    ASSERT_TRUE(Finish()) << SceneState();
    EXPECT_EQ(called, 1);

    ASSERT_EQ(G::mission().Size(), missionsBefore + 1);
    // A default DateTime in the received field marks the record as not yet claimed, and the index
    // of -1 goes with a reward that carries no item.
    Mission::Item r = G::mission().m_itemlist.back();
    EXPECT_EQ(r.mission_item, GAD::ITID::item_mission_fureai);
    EXPECT_EQ(static_cast<int>(r.mission_item), 55);
    EXPECT_EQ(r.closeness, 10);
    EXPECT_EQ(r.coin, 5);
    EXPECT_EQ(r.ticket, 0);
    EXPECT_EQ(r.itemlist_index, -1);
    EXPECT_EQ(r.animaltype, G::pp()->animal_type());
    EXPECT_EQ(r.received, DateTime());
    EXPECT_EQ(G::pp()->coin(), coinBefore);
    EXPECT_EQ(G::pp()->closeness(), closenessBefore);
    {
        // The record was saved: a fresh start reads it back from the stored table.
        const auto table = PlayerPrefsUtil::table();
        PlayerPrefsUtil::ResetTable();
        PlayerPrefsUtil::Load();
        Mission reloaded;
        reloaded.LoadSaveData();
        ASSERT_EQ(reloaded.Size(), missionsBefore + 1);
        EXPECT_EQ(reloaded.m_itemlist.back().mission_item, GAD::ITID::item_mission_fureai);
        EXPECT_EQ(reloaded.m_itemlist.back().closeness, 10);
        EXPECT_EQ(reloaded.m_itemlist.back().received, DateTime());
        // Puts the stored table back as it was before the reload, so the claim below works on the
        // same saved state as the live mission list.
        PlayerPrefsUtil::SetTable(table);
    }
    // Claiming pays it.
    Mission::Item copy = G::mission().clone_item_for_display(G::mission().Size() - 1);
    ASSERT_TRUE(G::mission().Recieved_Mission(copy));
    EXPECT_EQ(G::pp()->coin(), coinBefore + 5);
    EXPECT_EQ(G::pp()->closeness(), closenessBefore + 10);
    // Two more seconds of frames show that the scene does not call back a second time.
    Step(60);
    EXPECT_EQ(called, 1);
}

// One boot serves all the groups, each pass setting its closeness anew. The rewards are left
// unclaimed, so records pile up and the newest is read from the back of the list. Coins stay at 5
// while closeness falls from 40 to 20 to 10 as the group changes.
TEST_F(TouchScene, TheRewardsClosenessFollowsTheTouchTableByGroup) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    struct Case {
        GAD::RGroup group;
        int closeness;
    };
    for (const Case& c : {Case{GAD::RGroup::group_01, 40}, Case{GAD::RGroup::group_02, 20}, Case{GAD::RGroup::group_03, 10},
                          Case{GAD::RGroup::group_06, 10}}) {
        SCOPED_TRACE(EnumUtil::ToString(c.group));
        SetGroup(c.group);
        Request();
        ASSERT_TRUE(RunToStrokes()) << SceneState();
        ASSERT_TRUE(Finish()) << SceneState();
        const Mission::Item& r = G::mission().m_itemlist.back();
        EXPECT_EQ(r.mission_item, GAD::ITID::item_mission_fureai);
        EXPECT_EQ(r.closeness, c.closeness);
        EXPECT_EQ(r.coin, 5);
        EXPECT_FALSE(noticeUpAtCallback) << "the notice closes before the callback";
    }
}

TEST_F(TouchScene, TheStageDuringAndAfterTheScene) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    SetGroup(GAD::RGroup::group_03);
    // An hour-old stamp makes the move to the present visible; a stamp of now would pass the later
    // check even if the scene left it alone.
    G::pp()->set_friendshipts(GameTime::now() - TimeSpan::FromHours(1.0));
    Request();
    ASSERT_TRUE(RunToStrokes()) << SceneState();
    Step(4);
    engine::Node* copy = G::event_animal.get();
    engine::Camera* cam = G::event_cam.get();
    ASSERT_TRUE(copy && cam);
    // Each row pairs one switch with its expected value in the strokes and after the callback. The
    // same table is evaluated twice, so a switch that is changed but not restored fails under its
    // own name.
    struct Row {
        const char* what;
        bool during;
        bool after;
        std::function<bool()> value;
    };
    const Row rows[] = {
        {"main hamster drawn", false, true, [] { return G::main_animal_renders_onoff(); }},
        {"stage touch on", false, true, [] { return G::touch_control_onoff; }},
        {"main camera rig on", false, true, [] { return G::main_cam_root->activeSelf(); }},
        {"event camera on", true, false, [cam] { return cam->node()->activeSelf(); }},
        {"shown copy on", true, false, [copy] { return copy->activeSelf(); }},
        {"droppings shown", false, true, [] { return ToiletControl::V->m_root->activeSelf(); }},
        {"home header", true, true, [this] { return Visible("Image_HomeTop"); }},
        {"home body", false, true, [this] { return Visible("Image_HomeBody"); }},
        {"home bottom bar", false, true, [this] { return Visible("Image_HomeBottom"); }},
        {"collider under the copy", true, false,
         [copy] { return HierarchyUtility::FindGameObject(copy, AnimalFrendshipControl::COLLIDER_NAME) != nullptr; }},
    };
    for (const Row& r : rows) EXPECT_EQ(r.value(), r.during) << "during: " << r.what;
    EXPECT_TRUE(Near(copy->position(), engine::Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(SameAngles(copy->eulerAngles(), engine::Vec3(0.0f)));
    EXPECT_TRUE(Near(cam->node()->position(), engine::Vec3(0.0f, 5.76f, 9.83f)));
    EXPECT_TRUE(SameAngles(cam->node()->eulerAngles(), engine::Vec3(23.12f, 180.0f, 0.0f)));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 8.58f);
    // The collider has the packaged shape and scale and is never drawn.
    engine::Node* col = HierarchyUtility::FindGameObject(copy, AnimalFrendshipControl::COLLIDER_NAME);
    ASSERT_TRUE(col);
    EXPECT_TRUE(col->GetComponent<engine::BoxCollider>());
    // The expected size is three quarters of the packaged scale on each axis: 0.8 becomes 0.6, 0.6
    // becomes 0.45 and 1.1 becomes 0.825.
    EXPECT_TRUE(Near(col->localScale(), engine::Vec3(0.6f, 0.45f, 0.825f)));
    EXPECT_FALSE(col->GetComponent<engine::MeshRenderer>()->enabled());
    // The visit time stamp moved on to now.
    EXPECT_LT(std::abs((GameTime::now() - G::pp()->friendshipts()).TotalHours()), 0.001);

    ASSERT_TRUE(Finish()) << SceneState();
    Step(2);
    for (const Row& r : rows) EXPECT_EQ(r.value(), r.after) << "after: " << r.what;
}

// A negative secondsAgo puts the stamp in the future: -60 is a minute ahead and must stay
// untouched. Five seconds and two hours in the past must both be replaced by the present.
TEST_F(TouchScene, TheVisitTimeStampMovesToNowOnlyWhenTimeHasPassed) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    struct Case {
        double secondsAgo;
        bool moves;
    };
    // The key store keeps whole seconds, so the cases stay clear of the threshold.
    for (const Case& c : {Case{-60.0, false}, Case{5.0, true}, Case{7200.0, true}}) {
        SCOPED_TRACE(c.secondsAgo);
        Request();
        // The stamp is planted while the scene stands in S_UI_SET and read again at S_PLAY_START,
        // so the change under test has to happen between those two states.
        ASSERT_TRUE(RunToScene("S_UI_SET", 300)) << SceneState();
        G::pp()->set_friendshipts(GameTime::now() - TimeSpan::FromSeconds(c.secondsAgo));
        const DateTime before = G::pp()->friendshipts();  // as the key store keeps it
        ASSERT_TRUE(RunToScene("S_PLAY_START", 5)) << SceneState();
        EXPECT_EQ(G::pp()->friendshipts() != before, c.moves);
        if (c.moves) {
            EXPECT_LT((GameTime::now() - G::pp()->friendshipts()).TotalSeconds(), 2.0);
        }
        // Each case is played to its end so that the next Request meets an idle scene.
        ASSERT_TRUE(RunToStrokes());
        ASSERT_TRUE(Finish());
    }
}

// A group with a single line leaves no choice of reaction, so each case has one known outcome. The
// start effect depends on the line's emotion; the final one is added beside it, and with no final
// effect the two-second hold is skipped.
TEST_F(TouchScene, StartAndFinalEmotionsShowTheirEffects) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    AddEffectTemplates();
    struct Case {
        const char* line;        // the group's one reaction line
        GAD::RGroup group;
        std::vector<std::string> beforeStrokes;
        std::vector<std::string> final;  // effects during the hold; empty: no hold
    };
    // Angry shows emo_07 and ends without a hold. Ase and fukigen keep their start effect and gain
    // emo_02, while happy and question start with nothing and end with emo_01.
    const Case cases[] = {
        {"t_touch_01,#,angry", GAD::RGroup::group_01, {"emo_07"}, {}},
        {"t_touch_01,#,ase", GAD::RGroup::group_02, {"emo_08"}, {"emo_08", "emo_02"}},
        {"t_touch_01,#,fukigen", GAD::RGroup::group_04, {"emo_04"}, {"emo_04", "emo_02"}},
        {"t_touch_01,#,happy", GAD::RGroup::group_05, {}, {"emo_01"}},
        {"t_touch_01,#,question", GAD::RGroup::group_08, {}, {"emo_01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string group = EnumUtil::ToString(c.group);
        WriteFriendship(Friendship(Line(group.c_str(), c.line)));
        SetGroup(c.group);
        Request();
        ASSERT_TRUE(RunToStrokes());
        EXPECT_EQ(Effects(), c.beforeStrokes);
        // Ten is counted directly instead of through Finish, which would run past the states
        // examined here.
        Count(10);
        ASSERT_TRUE(RunToScene("S_FINAL_EMO", 120));
        EXPECT_EQ(Effects(), c.beforeStrokes) << "the start effect stays through the strokes";
        ASSERT_TRUE(RunUntil([] { return SceneState() == "S_WAIT2" || SceneState() == "S_MSG_COMP"; }, 120));
        if (c.final.empty()) {
            EXPECT_EQ(SceneState(), "S_MSG_COMP") << "no final effect, no hold";
        } else {
            ASSERT_EQ(SceneState(), "S_WAIT2");
            EXPECT_EQ(Effects(), c.final);
            // At thirty steps a second, two seconds make 60 steps, with two either way for the
            // state changes. The bound of 200 stops the loop if the scene never leaves the hold.
            int held = 0;
            while (SceneState() == "S_WAIT2" && held < 200) {
                Step();
                ++held;
            }
            EXPECT_NEAR(held, 60, 2) << "held two seconds";
        }
        ASSERT_TRUE(RunToScene("S_MSG_COMP", 30));
        // By the time the message state is reached, both the start and the final effect have been
        // removed.
        EXPECT_TRUE(Effects().empty());
        ASSERT_TRUE(Finish());
    }
}

TEST_F(TouchScene, SizeZeroKeepsTheEmotionWhileTheReactionStillReadsLineZero) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    AddEffectTemplates();
    WriteFriendship(Friendship(Line("group_03", "t_touch_01,#,angry", 0)));
    SetGroup(GAD::RGroup::group_03);
    // Question is planted because it differs from the line's angry. If the scene took the emotion
    // from a group of size zero, m_emo_id would change and emo_07 would appear.
    Scene()->m_emo_id = EmotionID::question;
    Request();
    ASSERT_TRUE(RunToStrokes());
    EXPECT_EQ(Scene()->m_emo_id, EmotionID::question);
    EXPECT_TRUE(Effects().empty());
    Count(10);
    ASSERT_TRUE(RunToScene("S_FINAL_EMO", 60));
    engine::Animation* anim = Scene()->Anim();
    ASSERT_TRUE(anim);
    // The clip named in line zero plays all the same, which shows that the closing reaction does
    // not depend on the declared size.
    Step(3);
    EXPECT_TRUE(anim->IsPlaying("t_touch_01"));
    ASSERT_TRUE(Finish());
}

// A line holds a clip, a second clip and an emotion. With "#" or nothing in the second place, the
// first clip fades in alone. With two real clips it starts at full weight. A line of only two
// fields starts no reaction and leaves n_look_01 playing.
TEST_F(TouchScene, ClosingReactionsByTheirLines) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    struct Case {
        const char* line;
        const char* playing;  // the clip playing soon after the reaction starts
        bool fades;           // it fades in over half a second
        const char* error;    // the error box it reports, if any
    };
    const Case cases[] = {
        {"t_touch_01,#,happy", "t_touch_01", true, nullptr},
        {"t_touch_01,,happy", "t_touch_01", true, nullptr},
        {"t_touch_01,n_idle_02", "n_look_01", false, nullptr},
        {"t_touch_01,n_idle_02,happy", "t_touch_01", false, nullptr},
        {"no_such_clip,#,happy", nullptr, false, "Animation not found !\nno_such_clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFriendship(Friendship(Line("group_03", c.line)));
        SetGroup(GAD::RGroup::group_03);
        Request();
        ASSERT_TRUE(RunToStrokes());
        // Read just before the tenth stroke, so that only a box raised by this case's reaction is
        // counted.
        const size_t errorsBefore = ErrorBoxes().size();
        Count(10);
        ASSERT_TRUE(RunToScene("S_FINAL_EMO", 60));
        engine::Animation* anim = Scene()->Anim();
        ASSERT_TRUE(anim);
        Step(5);
        if (c.playing) {
            EXPECT_TRUE(anim->IsPlaying(c.playing));
            const float w = anim->GetState(c.playing)->weight();
            // Half a second is 15 steps, so five steps into the fade the weight should be around a
            // third. The wide limits only tell a running fade from a clip that is at zero or
            // already full.
            if (c.fades) EXPECT_TRUE(w > 0.05f && w < 0.95f) << w;
            else EXPECT_FLOAT_EQ(w, 1.0f);
        }
        if (c.error) {
            const std::vector<std::string> boxes = ErrorBoxes();
            ASSERT_EQ(boxes.size(), errorsBefore + 1);
            EXPECT_EQ(boxes.back(), c.error);
        } else {
            EXPECT_EQ(ErrorBoxes().size(), errorsBefore);
        }
        // Even a clip that does not exist must not stall the scene: after the error box it still
        // reaches the notice and the callback.
        ASSERT_TRUE(Finish()) << "the scene goes on";
    }
}

TEST_F(TouchScene, TwoClipsPlayTheFirstThenTheSecond) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    WriteFriendship(Friendship(Line("group_03", "n_look_01,n_idle_02,happy")));
    SetGroup(GAD::RGroup::group_03);
    Request();
    ASSERT_TRUE(RunToStrokes());
    Count(10);
    ASSERT_TRUE(RunToScene("S_FINAL_EMO", 60));
    engine::Animation* anim = Scene()->Anim();
    // Both states are checked first because the lines below use the first one directly to move its
    // time.
    ASSERT_TRUE(anim && anim->GetState("n_look_01") && anim->GetState("n_idle_02"));
    Step();
    EXPECT_TRUE(anim->IsPlaying("n_look_01"));
    EXPECT_FALSE(anim->IsPlaying("n_idle_02"));
    // Near the end of the first clip, the second follows it.
    anim->GetState("n_look_01")->SetNormalizedTime(0.95);
    EXPECT_TRUE(RunUntil([&] { return anim->IsPlaying("n_idle_02"); }, 30));
    // A normalized time of at least 1 shows that the first clip had run out when the second began,
    // so it was not cut short.
    EXPECT_GE(anim->GetState("n_look_01")->normalizedTime(), 1.0);
    ASSERT_TRUE(Finish());
}

// Covers the child's copy, the render switches and the return to the adult within one control. The
// last part guards against an animation kept from the child's scene being used for the adult's.
TEST_F(TouchScene, AChildsSceneShowsTheChildAndRestoresTheRenderSwitchesAsTheyWere) {
    // A child that became one today: its adult ceremony is days away.
    ASSERT_TRUE(BootToHome([] {
        G::pp()->set_cur_koham_form(KohamForm::child);
        G::pp()->set_cur_koham_childdate(DateTime::Now());
    })) << FlowState();
    ASSERT_TRUE(G::child_event_animal && G::child_animal);
    AddEffectTemplates();
    WriteFriendship(Friendship(Line("group_05", "t_touch_01,#,happy")));
    SetGroup(GAD::RGroup::group_05);
    // The two switches get opposite values. A scene that simply turned both on, or both off, at
    // its end would then fail the comparison with the saved readings.
    G::set_child_animal_renders_onoff(true);
    G::set_baby_animal_renders_onoff(false);
    const bool childBefore = G::child_animal_renders_onoff();
    const bool babyBefore = G::baby_animal_renders_onoff();
    Request(true);
    ASSERT_TRUE(RunToStrokes()) << SceneState();
    engine::Node* childCopy = G::child_event_animal.get();
    EXPECT_TRUE(childCopy->activeSelf());
    EXPECT_TRUE(Near(childCopy->position(), engine::Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(G::child_animal_renders_onoff());
    EXPECT_FALSE(G::baby_animal_renders_onoff());
    EXPECT_TRUE(HierarchyUtility::FindGameObject(childCopy, AnimalFrendshipControl::COLLIDER_NAME));
    // The adult copy must stay without a collider, or strokes could be tested against a hamster
    // that is not on show.
    EXPECT_FALSE(HierarchyUtility::FindGameObject(G::event_animal.get(), AnimalFrendshipControl::COLLIDER_NAME));
    engine::Animation* childAnim = Scene()->Anim();
    ASSERT_TRUE(childAnim);
    // The search includes inactive nodes, so the comparison does not depend on which parts of the
    // copy are switched on.
    EXPECT_EQ(childAnim, childCopy->GetComponentInChildren<engine::Animation>(true));

    // The final effect stands at the child copy's head.
    Count(10);
    ASSERT_TRUE(RunToScene("S_WAIT2", 120));
    engine::Node* head = HierarchyUtility::FindGameObjectContains(childCopy, "joint_Head");
    ASSERT_TRUE(head);
    ASSERT_EQ(Effects(), std::vector<std::string>{"emo_01"});
    EXPECT_TRUE(Near(EffectStageControl::V->m_root->GetChild(0)->position(), head->position()));
    ASSERT_TRUE(Finish());
    Step(2);
    EXPECT_EQ(G::child_animal_renders_onoff(), childBefore);
    EXPECT_EQ(G::baby_animal_renders_onoff(), babyBefore);
    EXPECT_FALSE(childCopy->activeSelf());

    // The next scene, the adult's, finds the adult copy's animation.
    Request(false);
    ASSERT_TRUE(RunToStrokes());
    EXPECT_EQ(Scene()->Anim(), G::event_animal->GetComponentInChildren<engine::Animation>(true));
    ASSERT_TRUE(Finish());
}

// fureai_begin works as a handshake: false while the tutorial waits, true once the scene has
// reached its starting point, and empty when the pages are over. The scene stands in
// S_FUREAI_TUTO_BEGIN1 until it is emptied.
TEST_F(TouchScene, DuringTheTutorialTheStrokesWaitForItsPagesAndWithoutItTheyBeginAtOnce) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    // The tutorial waits at its beginning point.
    G::set_fureai_tuto_done(false);
    G::fureai_begin = false;
    Request();
    ASSERT_TRUE(RunToScene("S_FUREAI_TUTO_BEGIN1", 600)) << SceneState();
    Step(2);
    EXPECT_EQ(G::fureai_begin, std::optional<bool>(true));
    Step(60);
    EXPECT_EQ(SceneState(), "S_FUREAI_TUTO_BEGIN1") << "no stroke counts before the pages end";
    EXPECT_FALSE(FureaiFingerControl::V->m_reqcb) << "the pointer was not asked to start";
    EXPECT_FALSE(FureaiFingerControl::V->m_req_enable_or_disable);
    // Emptying the value plays the part of the tutorial closing its last page, and it is what
    // releases the scene.
    G::fureai_begin.reset();
    ASSERT_TRUE(RunToStrokes());
    Step(6);
    EXPECT_TRUE(InStrokeLoop()) << "the pointer starts a fresh count";
    ASSERT_TRUE(Finish());

    // Unset (not offered): the scene goes on as without the tutorial.
    G::set_fureai_tuto_done(std::nullopt);
    Request();
    ASSERT_TRUE(RunToStrokes()) << SceneState();
    EXPECT_FALSE(G::fureai_begin.has_value());
    ASSERT_TRUE(Finish());
}

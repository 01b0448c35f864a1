/*
 * Drives the player of scripted hamster events frame by frame and checks the stage before, during
 * and after an event. The first fixture builds the cage, two animated hamsters, the cameras, the
 * fade overlay and the camera screen, and fills the player's record lists by hand. A test writes a
 * name, a type and a callback into the player, then steps frames until the callback or a value in
 * G shows how far the event has come. The second fixture adds a background camera and records
 * scene loads instead of building the scenes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "data/PItem.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "framework/BG.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "screens/UICameraControl.h"
#include "session/AppScenenManager.h"
#include "stage/AnimalUnit.h"
#include "stage/ToiletControl.h"
#include "tests/stage/StageWorld.h"

namespace {

using Type = MoveCmdEventType;

// The defaults give a record with no next motion and no dish, which "#" stands for, and two
// seconds of playing time. The camera is placed 1.5 up and 4 along z from pos, so records at
// different places also frame the view differently and a test can tell which one was used.
PItem Record(const std::string& name, engine::Vec3 pos, const std::string& first, const std::string& next = "#",
             float playtime = 2.0f, const std::string& dish = "#") {
    PItem p;
    p.name = name;
    p.pos = pos;
    p.rot = engine::Vec3(0.0f, 90.0f, 0.0f);
    p.cpos = pos + engine::Vec3(0.0f, 1.5f, 4.0f);
    p.crot = engine::Vec3(15.0f, 180.0f, 0.0f);
    p.cfov = 28.0f;
    p.dish = dish;
    p.firstmotion = first;
    p.nextmotion = next;
    p.playtime = playtime;
    return p;
}

// The stage of a script event: the built cage, the hamster and its child with their clips, the
// main and command-event cameras, the overlay of the 3D view, the droppings, the camera screen,
// the motion script and the event player with test lists.
class ScriptEvents : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        BuildCage();
        UiSpace();
        Fade3Db::Create("Fade3Db", 9.0f);
        ham = Hamster("ham", false);
        child = Hamster("child", true);
        objctr = engine::Node::Create("object_Ctrl", ham->GetChild(0));
        engine::Node* mainNode = engine::Node::Create("Main Camera");
        G::main_cam = mainNode->AddComponent<engine::Camera>();
        engine::Node* evNode = engine::Node::Create("CmdEvent Camera");
        // The event camera starts inactive, so its activation can serve the tests as a sign that
        // an event has set its scene.
        evNode->SetActive(false);
        G::cmdevent_cam = evNode->AddComponent<engine::Camera>();
        G::touch_control_onoff = true;
        engine::Node* app = engine::Node::Create("app");
        app->AddComponent<Move_CMD>();
        events = app->AddComponent<MoveCmdEventControl>();
        albums = app->AddComponent<AnimalEventControl>();
        toilet = app->AddComponent<ToiletControl>();
        Step(6);  // the start-up chains
        ASSERT_EQ(MoveCmdEventControl::V, events);
        // The list is set but empty: no motion carries the si flag by default, and a test can push
        // its own entry through the optional.
        albums->m_gtitems = std::vector<EventGetTimiingItem>{};
        // Filled only after the start-up frames, because the player reads its own lists there and
        // would replace these. Tests reach some records by index, so the order must stay: here 0
        // is ev_a, 5 is ev_pc and 8 is ev_both, and in the child list 2 is ev_both.
        events->m_pitems = {Record("ev_a", {1.0f, 1.0f, 0.5f}, "ev_a"),
                            Record("ev_next", {0.5f, 1.0f, 0.0f}, "ev_next", "ev_loop", 3.0f),
                            Record("ev_zero", {0, 1, 0}, "ev_a", "#", 0.0f),
                            Record("ev_neg", {0, 1, 0}, "ev_a", "", -2.0f),
                            Record("ev_si", {0, 1, 0}, "ev_a", "#", 3.0f),
                            Record("ev_pc", {-1.0f, 1.0f, 1.0f}, "ev_a"),
                            Record("ev_solo_parent", {-1.0f, 1.0f, 1.0f}, "ev_a"),
                            Record("ev_unplaced", {-2000.0f, 1.0f, 0.0f}, "ev_a"),
                            Record("ev_both", {2.0f, 1.0f, -1.0f}, "ev_a", "#", 2.0f)};
        events->m_pitems_c = {Record("ev_pc-c", {3.0f, 1.0f, -2.0f}, "ev_c", "#", 2.0f, "有"),
                              Record("ev_c", {2.0f, 1.0f, 2.0f}, "ev_c", "#", 2.0f),
                              Record("ev_both", {-2.0f, 1.0f, 2.0f}, "ev_c", "#", 2.0f)};
        // The last child record is ev_both. It gets a camera place that no other record has, so
        // the child-only test can tell whose camera values were used.
        events->m_pitems_c.back().cpos = engine::Vec3(9.0f, 9.0f, 9.0f);
    }
    void TearDown() override {
        // The signal is global. A test that fails half-way would otherwise leave it set for the
        // tear-down and for the next test.
        G::sig_destroy = DestroyMode::none;
        StageWorld::TearDown();
    }

    void BuildCage() {
        Step(4);  // the builder starts
        bool done = false;
        cage->m_reqDestroy = false;
        cage->m_request = [&] { done = true; };
        ASSERT_TRUE(RunUntil(done));
    }
    // The main machine is created but disabled, so it exists without taking part. The camera
    // screen's machine is kept in host because the event players wait for a kick from it: a test
    // that disables host can hold a player back at that point.
    void UiSpace() {
        engine::Node* uiroot = engine::Node::Create("UIRoot");
        G::static_obj = engine::Ref<engine::Node>(uiroot);
        ErrorDlg::CreateWithSceneData(uiroot);
        UISpace::CreateSceneData(uiroot);
        engine::Node::Create("UIControl")->AddComponent<UIControl>();
        engine::Node::Create("Main")->AddComponent<MainEventMachine>()->SetEnabled(false);
        host = UIUtil::Create("UICameraControl", [] {});
        ASSERT_NE(host, nullptr);
        host->Kick();
        camsm = dynamic_cast<UICameraControl*>(host->m_statemachine);
        ASSERT_NE(camsm, nullptr);
    }
    // The model has to be the first child, since SetUp hangs object_Ctrl under GetChild(0). The
    // clip lengths matter to the timing tests: ev_next lasts one second while its record plays for
    // three, which leaves time for the looping ev_loop to follow. The flag decides which of the
    // two global hamsters this one becomes.
    engine::Node* Hamster(const std::string& name, bool isChild) {
        engine::Node* unit = engine::Node::Create(name);
        unit->AddComponent<AnimalUnit>();
        engine::Node* model = engine::Node::Create("model", unit);
        auto* anim = model->AddComponent<engine::Animation>();
        anim->AddClip("n_idle_01", 2.0, true);
        anim->AddClip("ev_a", 1.0);
        anim->AddClip("ev_next", 1.0);
        anim->AddClip("ev_loop", 0.5, true);
        anim->AddClip("ev_c", 1.0);
        (isChild ? G::child_animal : G::main_animal) = engine::Ref<engine::Node>(unit);
        return unit;
    }

    // Writes a request as the interpreter does.
    void Request(const std::string& name, Type type, std::function<void()> cb) {
        // Nothing runs here. The player looks at the fields in a later frame, so all three must be
        // written before the next step.
        events->m_reqmo = name;
        events->m_reqtyp = type;
        events->m_reqcb = std::move(cb);
    }
    // Frames until the callback of a request (-1 when none within the limit).
    int Play(const std::string& name, Type type, int limit = 900) {
        bool done = false;
        Request(name, type, [&done] { done = true; });
        return FramesUntil(done, limit);
    }
    // Steps until the predicate holds; the frames it took, -1 after the limit.
    int StepUntil(const std::function<bool()>& pred, int limit = 900) {
        // The predicate is tested after each step and never before the first, so a condition that
        // already holds still costs one frame and gives 1. Success is therefore always above zero.
        // At thirty frames a second the default limit is thirty seconds.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (pred()) return i;
        }
        return -1;
    }
    static double Now() { return engine::Engine::Current().time(); }

    engine::Node* ham = nullptr;
    engine::Node* child = nullptr;
    engine::Node* objctr = nullptr;
    MoveCmdEventControl* events = nullptr;
    AnimalEventControl* albums = nullptr;
    ToiletControl* toilet = nullptr;
    UICmnEventMachine* host = nullptr;
    UICameraControl* camsm = nullptr;
};

}  // namespace

TEST_F(ScriptEvents, RequestsTheListsCannotPlayAreAnsweredAFrameAfterTheyAreTaken) {
    struct Case {
        const char* name;
        Type type;
    };
    // Each case fails for a different reason: an unknown name, a record whose position has an x of
    // -2000, a record in the wrong list, a missing partner record, or no type at all.
    const std::vector<Case> cases = {
        {"nope", Type::parent_only},         {"ev_unplaced", Type::parent_only},
        {"ev_c", Type::parent_only},         // only a child record
        {"ev_solo_parent", Type::child_only},  // only a parent record
        {"ev_solo_parent", Type::parent_and_child},  // no "-c" record
        {"ev_a", Type::none},
    };
    // Kept to show that a refused request does not move the hamster.
    const engine::Vec3 before = ham->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        Request(c.name, c.type, [&done] { done = true; });
        EXPECT_TRUE(events->HasRequest());
        Step(2);  // seen, then taken
        EXPECT_FALSE(done);
        EXPECT_TRUE(events->HasRequest());
        // The third frame calls back and clears the request. The checks that follow show that the
        // refusal never touched the overlay, the cameras, the touch control or the hamster.
        Step();
        EXPECT_TRUE(done);
        EXPECT_FALSE(events->HasRequest());
        EXPECT_EQ(Fade3Db::Alpha(), 0.0f);
        EXPECT_TRUE(G::main_cam->node()->activeSelf());
        EXPECT_TRUE(G::touch_control_onoff);
        EXPECT_EQ(ham->position(), before);
        Step();
    }
}

TEST_F(ScriptEvents, ARequestWrittenInTheCallbackIsServedNext) {
    bool second = false;
    // The callback writes the second request while the first is being answered. The player must
    // have let go of the first by then; clearing the fields after the call would wipe out nope2.
    // The second request then takes the same three frames.
    Request("nope", Type::parent_only, [this, &second] { Request("nope2", Type::parent_only, [&second] { second = true; }); });
    Step(3);
    EXPECT_TRUE(events->HasRequest());
    EXPECT_EQ(events->m_reqmo, "nope2");
    Step(3);
    EXPECT_TRUE(second);
}

TEST_F(ScriptEvents, DuringTheEventTheStageIsTheEventsAndAfterwardsItIsRestored) {
    bool done = false;
    Request("ev_a", Type::parent_only, [&done] { done = true; });
    // The start of the motion marks the moment at which cameras, hamster and cage have been set
    // for the event, so the checks below need no fixed frame count.
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_a"; }), 0);
    EXPECT_TRUE(events->HasRequest());
    EXPECT_FALSE(G::touch_control_onoff);
    EXPECT_FALSE(G::main_cam->node()->activeSelf());
    engine::Node* evcam = G::cmdevent_cam->node();
    EXPECT_TRUE(evcam->activeSelf());
    const PItem& pi = events->m_pitems[0];
    EXPECT_NEAR(glm::distance(evcam->position(), pi.cpos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(evcam->eulerAngles(), pi.crot), 0.0f, 1e-2f);
    EXPECT_EQ(G::cmdevent_cam->fieldOfView, pi.cfov);
    EXPECT_NEAR(glm::distance(ham->position(), pi.pos), 0.0f, 1e-4f);
    EXPECT_FALSE(toilet->m_root->activeSelf());
    EXPECT_FALSE(cage->is_show_dish());
    engine::Node* axle = G::cage_wheel_axis_obj();
    ASSERT_NE(axle, nullptr);
    // During the event the wheel axle takes its z angle from object_Ctrl under the model: 40 set
    // here is 40 on the axle a frame later. After the event the same node is turned to 80 and the
    // axle must stay at 40.
    objctr->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 40.0f));
    Step();
    EXPECT_NEAR(axle->localEulerAngles().z, 40.0f, 1e-2f);

    ASSERT_GT(FramesUntil(done), 0);
    EXPECT_FALSE(events->HasRequest());
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_TRUE(G::main_cam->node()->activeSelf());
    EXPECT_FALSE(evcam->activeSelf());
    EXPECT_TRUE(toilet->m_root->activeSelf());
    EXPECT_FALSE(cage->is_show_dish());
    EXPECT_EQ(Fade3Db::Alpha(), 1.0f);  // the script uncovers the view when it has set the scene
    // Not everything is put back: the hamster stays where the event placed it.
    EXPECT_NEAR(glm::distance(ham->position(), pi.pos), 0.0f, 1e-4f);
    EXPECT_TRUE(ham->activeSelf());
    objctr->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 80.0f));
    Step(2);
    EXPECT_NEAR(axle->localEulerAngles().z, 40.0f, 1e-2f);  // the wheel is let go
}

TEST_F(ScriptEvents, PlayingTimeFollowsTheRecordTheSiFlagAndTheDefault) {
    // The record of ev_si asks for 3 seconds, but the flagged entry makes it 10, so the flag wins
    // over the record. A playing time of 0 or -2 falls back to 5, and ev_a keeps its own 2.
    albums->m_gtitems->push_back(EventGetTimiingItem{});
    albums->m_gtitems->back().motion = "ev_si";
    albums->m_gtitems->back().si = true;
    struct Case {
        const char* name;
        double seconds;
    };
    for (const Case& c : {Case{"ev_a", 2.0}, Case{"ev_zero", 5.0}, Case{"ev_neg", 5.0}, Case{"ev_si", 10.0}}) {
        SCOPED_TRACE(c.name);
        // All four cases play the motion ev_a, so the name left by the previous case would end the
        // wait below before the new event has begun.
        G::main_animal_playing.clear();
        bool done = false;
        Request(c.name, Type::parent_only, [&done] { done = true; });
        ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_a"; }), 0);
        const double start = Now();
        // The first motion starts while the view is uncovered; the event ends when the overlay
        // starts to cover it again.
        ASSERT_GT(StepUntil([] { return Fade3Db::Alpha() == 0.0f; }), 0);
        // Waiting for an alpha of 0 first is needed because the overlay still covers the view when
        // the motion starts. Looking for a value above 0 straight away would find that first cover
        // and measure almost no time.
        ASSERT_GT(StepUntil([] { return Fade3Db::Alpha() > 0.0f; }), 0);
        // The tolerance of 0.15 s is about four frames at thirty a second, enough for the frames
        // lost between the end of the event and the first visible change of the overlay.
        EXPECT_NEAR(Now() - start, c.seconds, 0.15);
        EXPECT_EQ(G::main_animal_playing, "ev_a");  // no next motion: the first plays to the end time
        ASSERT_GT(FramesUntil(done), 0);
        Step();
    }
}

TEST_F(ScriptEvents, ANextMotionFollowsTheFirstPassWithAShortCrossFade) {
    bool done = false;
    Request("ev_next", Type::parent_only, [&done] { done = true; });
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_next"; }), 0);
    const double start = Now();
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_loop"; }), 0);
    EXPECT_NEAR(Now() - start, 1.0, 0.1);  // one pass of the first motion
    Step();
    // A fade of 0.1 s spans three frames. One frame in, the weight is still between 0 and 1; after
    // three more it must be full.
    const engine::AnimationState* next = G::main_sa()->GetState("ev_loop");
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->weight(), 0.0f);
    EXPECT_LT(next->weight(), 1.0f);  // fading in
    Step(3);
    EXPECT_EQ(G::main_sa()->GetState("ev_loop")->weight(), 1.0f);  // 0.1 s later
    ASSERT_GT(FramesUntil(done), 0);
}

TEST_F(ScriptEvents, ParentAndChildTakeTheChildRecordAtTheParentsPlace) {
    // With the screen's machine disabled the kick cannot come, which separates the two players:
    // whatever starts now did not wait for it.
    host->SetEnabled(false);
    bool done = false;
    Request("ev_pc", Type::parent_and_child, [&done] { done = true; });
    ASSERT_GT(StepUntil([] { return G::child_animal_playing == "ev_c"; }), 0);
    // The parent waits for the camera screen's kick; the child does not.
    EXPECT_TRUE(G::main_animal_playing.empty());
    // The child's record is ev_pc-c, found by adding "-c" to the requested name. Only its motion
    // and dish are used: its own position is (3, 1, -2), yet the child must stand at the parent's
    // (-1, 1, 1), and the camera must follow the parent's record as well.
    const PItem& parent = events->m_pitems[5];
    EXPECT_NEAR(glm::distance(child->position(), parent.pos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(G::cmdevent_cam->node()->position(), parent.cpos), 0.0f, 1e-4f);
    EXPECT_TRUE(cage->is_show_dish());  // the child record asks for it
    host->SetEnabled(true);
    // A limit of five frames shows that the parent was waiting for nothing but the kick.
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_a"; }, 5), 0);
    ASSERT_GT(FramesUntil(done), 0);
    EXPECT_FALSE(cage->is_show_dish());
}

TEST_F(ScriptEvents, ChildOnlyFramesTheChildRecordAndWaitsForTheKick) {
    host->SetEnabled(false);
    bool done = false;
    // A child-only request looks in the child list under the plain name, without "-c". Both lists
    // hold an ev_both with different places, so the checks can tell which record was taken.
    Request("ev_both", Type::child_only, [&done] { done = true; });
    // The camera is the sign to wait for here, because the motion cannot start before the kick.
    ASSERT_GT(StepUntil([] { return G::cmdevent_cam->node()->activeSelf(); }), 0);
    const PItem& rec = events->m_pitems_c[2];
    EXPECT_NEAR(glm::distance(G::cmdevent_cam->node()->position(), rec.cpos), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child->position(), rec.pos), 0.0f, 1e-4f);
    EXPECT_NE(ham->position(), events->m_pitems[8].pos);  // the parent record is not used
    // One second without a motion shows that the player is really held back and not just slow.
    Step(30);
    EXPECT_TRUE(G::child_animal_playing.empty());
    host->SetEnabled(true);
    ASSERT_GT(StepUntil([] { return G::child_animal_playing == "ev_c"; }, 5), 0);
    ASSERT_GT(FramesUntil(done), 0);
}

TEST_F(ScriptEvents, APauseRequestEndsTheEventAndTheScriptPausesAfterIt) {
    // EVBEGIN hands the event to the player from a script, so the pause request has to pass
    // through the interpreter while that command is still waiting for the event.
    Move_CMD::V->Run(std::string("EVBEGIN ev_next\n$after = 1\nWAIT 100000\n"), 0);
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_next"; }), 0);
    std::vector<bool> answers;
    Move_CMD::V->PauseAndResume([&answers](bool b) { answers.push_back(b); });
    // Within a frame the players stop waiting; then the overlay covers the view.
    const int frames = StepUntil([] { return Fade3Db::Alpha() > 0.0f; }, 5);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 3);
    // Ending the wait does not skip the rest of the player: the first pass is cut short, but the
    // next motion still starts before the view is covered.
    EXPECT_EQ(G::main_animal_playing, "ev_loop");
    // The order counts: the event is finished and its request cleared first, and only then does
    // the interpreter reach the point where it answers the pause with true.
    ASSERT_GT(StepUntil([this] { return !events->HasRequest(); }, 30), 0);
    ASSERT_GT(StepUntil([&answers] { return !answers.empty(); }, 30), 0);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ScriptEvents, ADestroySignalStopsTheEventUncoversTheViewAndDropsTheRequest) {
    bool done = false;
    Request("ev_a", Type::parent_only, [&done] { done = true; });
    ASSERT_GT(StepUntil([] { return G::main_animal_playing == "ev_a"; }), 0);
    ASSERT_GT(StepUntil([] { return Fade3Db::Alpha() == 0.0f; }), 0);
    // The view is already uncovered at this point, so it is covered again by hand. Only then does
    // an alpha of 0 after the signal show that stopping the event uncovers it.
    Fade3Db::HideImmediate();
    G::sig_destroy = DestroyMode::destroy_cage;
    Step();
    EXPECT_EQ(Fade3Db::Alpha(), 0.0f);
    // 120 frames are four seconds, longer than the two that ev_a plays, so an event still running
    // would have called back by now.
    Step(120);
    EXPECT_FALSE(done);
    EXPECT_FALSE(events->HasRequest());
    EXPECT_EQ(Fade3Db::Alpha(), 0.0f);
    // The machine waits for the next request.
    G::sig_destroy = DestroyMode::none;
    // A name that is in no list is enough here: being refused within five frames proves that the
    // machine is back at taking requests.
    EXPECT_GT(Play("nope", Type::parent_only, 5), 0);
}

TEST(ScriptEventLists, AListThatCannotBeReadLeavesItsRecordsEmptyWithAnErrorLine) {
    // Makes the fixture usable as a plain object, without the stage that ScriptEvents would build.
    // TestBody must be overridden because it is pure virtual in the base, and the using lines make
    // the members public. Nothing calls SetUp and TearDown for this object, so the test does it
    // itself.
    struct World : TestWorld {
        void TestBody() override {}
        using TestWorld::SetUp;
        using TestWorld::Step;
        using TestWorld::TearDown;
        using TestWorld::TempDir;
        using TestWorld::engine;
    } w;
    w.SetUp();
    std::vector<std::string> lines;
    const int sub = w.engine().log().Subscribe(
        [&lines](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    // The root must point to the empty folder before the component is added, because the lists are
    // read during its first frames.
    w.engine().resources().SetRoot(w.TempDir("empty"));
    auto* events = engine::Node::Create("app")->AddComponent<MoveCmdEventControl>();
    w.Step(5);
    EXPECT_EQ(MoveCmdEventControl::V, events);
    EXPECT_TRUE(events->m_pitems.empty());
    EXPECT_TRUE(events->m_pitems_c.empty());
    int errors = 0;
    for (const auto& l : lines) errors += l.find("MoveCmdEventControl: the event lists cannot be read") != std::string::npos;
    EXPECT_GE(errors, 1);
    // The subscriber writes into a vector local to this test, so it is removed before the world is
    // torn down and the vector goes out of scope.
    w.engine().log().Unsubscribe(sub);
    w.TearDown();
}

namespace {

// The event stage with the background camera and the cage published, and the two scenes the
// overlay switch loads recorded in order instead of built. Every node of the stage is kept
// across a load, as the app scene's nodes are meant to be.
class OverlaySwitch : public ScriptEvents {
protected:
    void SetUp() override {
        ScriptEvents::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the code below would go on with a stage that was never finished.
        if (HasFatalFailure()) return;
        engine::Node* bgNode = engine::Node::Create("BG");
        // The node stays inactive until BG has its camera, so that m_cam is in place when the node
        // becomes active.
        bgNode->SetActive(false);
        bgCam = bgNode->AddComponent<engine::Camera>();
        bgNode->AddComponent<BG>()->m_cam = engine::Ref<engine::Camera>(bgCam);
        bgNode->SetActive(true);
        cageNode = engine::Node::Create("cage_a");
        G::cage_obj = engine::Ref<engine::Node>(cageNode);
        // Set to a value other than Depth, which the overlay uses, so that the checks can tell
        // restored flags from flags that were never put back.
        G::main_cam->clearFlags = engine::CameraClearFlags::SolidColor;
        for (const char* path : {AppScenenManager::AR_SI, AppScenenManager::APP})
            engine().scenes().Register(path, [this, path](engine::Engine&) { loads.emplace_back(path); });
        // Marks only the roots that exist at this moment; a root node made later by a test is not
        // covered.
        for (const auto& r : engine().roots()) r->MarkPersistent();
        Step();
    }
    // The stage as the cage view shows it: background camera on, the main camera's own clear
    // flags, the cage shown.
    void ExpectCageView() const {
        EXPECT_TRUE(bgCam->enabled());
        EXPECT_EQ(G::main_cam->clearFlags, engine::CameraClearFlags::SolidColor);
        EXPECT_TRUE(cageNode->activeSelf());
    }
    // The opposite of the cage view in all three points. With the main camera clearing depth only,
    // what was drawn before it stays visible behind the stage.
    void ExpectOverlayView() const {
        EXPECT_FALSE(bgCam->enabled());
        EXPECT_EQ(G::main_cam->clearFlags, engine::CameraClearFlags::Depth);
        EXPECT_FALSE(cageNode->activeSelf());
    }

    engine::Camera* bgCam = nullptr;
    engine::Node* cageNode = nullptr;
    std::vector<std::string> loads;
};

}  // namespace

TEST_F(OverlaySwitch, EachFlipChangesTheViewAndAsksForItsSceneAndTheCleanUpGoesBackOnlyFromTheOverlay) {
    MoveCmdEventControl::ar_work w;
    w.destory();  // off: nothing to clean up
    Step();
    EXPECT_TRUE(loads.empty());
    ExpectCageView();

    // The view changes within the call, while the load is seen only after a step. That is why the
    // view is checked before stepping and the list after it.
    w.changeFlip();
    EXPECT_TRUE(w.bArScene);
    ExpectOverlayView();
    Step();
    EXPECT_EQ(loads, std::vector<std::string>{AppScenenManager::AR_SI});

    w.changeFlip();
    EXPECT_FALSE(w.bArScene);
    ExpectCageView();
    Step();
    EXPECT_EQ(loads, (std::vector<std::string>{AppScenenManager::AR_SI, AppScenenManager::APP}));

    // The third flip turns the overlay on again, so the clean-up has something to undo. The second
    // clean-up finds it off and must add no load, which leaves four entries in the list.
    w.changeFlip();
    Step();
    w.destory();
    EXPECT_FALSE(w.bArScene);
    ExpectCageView();
    Step();
    w.destory();
    Step();
    EXPECT_EQ(loads, (std::vector<std::string>{AppScenenManager::AR_SI, AppScenenManager::APP, AppScenenManager::AR_SI,
                                               AppScenenManager::APP}));
}

TEST_F(OverlaySwitch, EveryPlayerMakesOneAndCleansItUpAfterItsEvent) {
    // Left off, as the game leaves it: the clean-up loads nothing.
    ASSERT_GT(Play("ev_pc", Type::parent_and_child), 0);
    ASSERT_TRUE(events->m_arwork_p && events->m_arwork_c);
    EXPECT_NE(events->m_arwork_p, events->m_arwork_c);
    EXPECT_TRUE(loads.empty());
    ExpectCageView();

    // Turned on while the event plays: the player's clean-up brings the cage view back.
    const auto before = events->m_arwork_p;
    bool done = false;
    Request("ev_a", Type::parent_only, [&done] { done = true; });
    // A new switch for the new event, made as its player starts.
    ASSERT_GT(StepUntil([&] { return events->m_arwork_p != before; }), 0);
    ASSERT_TRUE(events->m_arwork_p);
    Step();
    ASSERT_TRUE(events->HasRequest());
    // Flipped from outside in the middle of the event; the test never flips it back, so the second
    // load and the restored view can only come from the clean-up.
    events->m_arwork_p->changeFlip();
    Step();
    ExpectOverlayView();
    EXPECT_EQ(loads, std::vector<std::string>{AppScenenManager::AR_SI});
    ASSERT_GT(FramesUntil(done), 0);
    EXPECT_FALSE(events->m_arwork_p->bArScene);
    ExpectCageView();
    EXPECT_EQ(loads, (std::vector<std::string>{AppScenenManager::AR_SI, AppScenenManager::APP}));
}

TEST_F(OverlaySwitch, TheSwitchOfAPlayerStoppedByTheOtherIsCleanedUpToo) {
    // The child plays longer: the parent ends the event and the child stops before its clean-up.
    for (PItem& p : events->m_pitems_c)
        if (p.name == "ev_pc-c") p.playtime = 20.0f;
    bool done = false;
    Request("ev_pc", Type::parent_and_child, [&done] { done = true; });
    ASSERT_GT(StepUntil([this] { return events->m_arwork_c && events->m_arwork_p; }), 0);
    Step();
    // Only the child's switch is turned on. The parent's stays off and loads nothing, so the
    // return to the app scene must come from cleaning up the child's.
    events->m_arwork_c->changeFlip();
    Step();
    ExpectOverlayView();
    // The parent's record plays for 2 seconds and the child's for 20. The limit of 400 frames is
    // about 13 seconds, so the callback can arrive in time only if the parent ends the event for
    // both.
    ASSERT_GT(FramesUntil(done, 400), 0);
    EXPECT_LT(Now(), 15.0);  // ended by the parent
    EXPECT_FALSE(events->m_arwork_c->bArScene);
    ExpectCageView();
    Step();
    EXPECT_EQ(loads, (std::vector<std::string>{AppScenenManager::AR_SI, AppScenenManager::APP}));
}

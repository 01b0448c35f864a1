/*
 * Drives the stage's build and tear-down through the request callbacks of Stage2MainControl and
 * checks what stands afterwards. A test writes m_requestCreate or m_requestDestroy, steps the fake
 * clock until the callback fires, then looks at the objects published in G, the animal units, the
 * cage's m_save and the package cache. How deep a tear-down goes is read from the global
 * G::sig_destroy, and without a mode the request waits. Several asserted frame counts are expected
 * behaviour, not mere time limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "framework/MainEventMachine.h"
#include "stage/DestroyMode.h"
#include "tests/stage/StageWorld.h"

namespace {

// Adds the lifecycle host to the stage scene. sig_destroy is global, so it is set to none on both
// sides of a test.
class Lifecycle : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        AddStageHost();
        Step(4);
        ASSERT_TRUE(Stage2MainControl::V);
        G::sig_destroy = DestroyMode::none;
    }
    void TearDown() override {
        G::sig_destroy = DestroyMode::none;
        StageWorld::TearDown();
    }
    Stage2MainControl& M() { return *Stage2MainControl::V; }
    // Gives false when no answer comes within 1500 frames. A test may build repeatedly, but has to
    // tear the stage down in between: a create request over a standing stage is answered without
    // building.
    bool Build() {
        bool done = false;
        M().m_requestCreate = [&] { done = true; };
        if (!RunUntil(done, 1500)) return false;
        Step(2);  // on into the stand-wait
        return true;
    }
    // A tear-down in the mode; the frames until it answered (-1 when it did not).
    int TearDown(DestroyMode mode, int maxFrames = 900) {
        bool done = false;
        // The mode goes back to none after the answer, so that a later request does not run in a
        // leftover mode.
        G::sig_destroy = mode;
        M().m_requestDestroy = [&] { done = true; };
        const int f = FramesUntil(done, maxFrames);
        G::sig_destroy = DestroyMode::none;
        return f;
    }
    static int Units() { return AnimalManager::V ? AnimalManager::V->GetUnitCount() : 0; }
    // Counts over the packages opened since SetUp: the first build opens a path once, so two
    // entries mean that a later build had to load it anew.
    bool OpenedAgain(const std::string& path) const { return std::count(opened.begin(), opened.end(), path) >= 2; }
};

TEST_F(Lifecycle, ABuildAnswersWithTheHamsterInTheCage) {
    ASSERT_TRUE(Build());
    ASSERT_TRUE(G::main_animal);
    EXPECT_EQ(G::main_animal->position(), engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(G::main_animal->activeSelf());
    ASSERT_TRUE(G::cage_obj);
    EXPECT_TRUE(G::cage_obj->activeSelf());
    ASSERT_TRUE(G::main_sa());
    EXPECT_TRUE(G::main_sa()->IsPlaying("n_idle_02"));
    EXPECT_TRUE(mainCam->node()->activeSelf());
    EXPECT_EQ(G::main_cam.get(), mainCam);
    EXPECT_FALSE(M().m_requestCreate);
}

TEST_F(Lifecycle, TearDownGoesToTheDepthOfItsMode) {
    struct Case {
        DestroyMode mode;
        bool unitsKept, cageKept;
    };
    // The columns say whether the three animal units and the cage's m_save survive; destroy_cage,
    // for instance, must leave 3 units and an empty m_save.
    const Case cases[] = {
        {DestroyMode::backto_title_only, true, true}, {DestroyMode::backto_game_start, true, true},
        {DestroyMode::destroy_cage, true, false},     {DestroyMode::destroy_hamobj, false, true},
        {DestroyMode::destroy_allobjs, false, false}, {DestroyMode::destroy_and_clearcache, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_TRUE(Build());
        ASSERT_EQ(Units(), 3);
        // A raw pointer is enough because it is read only in the two modes that keep the units.
        engine::Node* adult = G::main_animal.get();
        const int frames = TearDown(c.mode);
        if (c.mode == DestroyMode::backto_title_only || c.mode == DestroyMode::backto_game_start) {
            // The request is seen in the first frame, answered in the fifth after it.
            EXPECT_EQ(frames, 6);
            EXPECT_FALSE(adult->activeSelf());
        }
        ASSERT_GT(frames, 0);
        EXPECT_FALSE(G::main_animal);
        EXPECT_FALSE(G::cage_obj);
        EXPECT_EQ(Units() == 3, c.unitsKept);
        EXPECT_EQ(static_cast<bool>(cage->m_save), c.cageKept);
        Step(2);
    }
}

TEST_F(Lifecycle, DeepTearDownsEmptyThePropsAndTheCaches) {
    ASSERT_TRUE(Build());
    bool got = false;
    props->m_req = AttachObjCreateControl::REQ::create;
    props->m_obj_name = "food_corn";
    props->m_reqcb = [&] { got = true; };
    ASSERT_TRUE(RunUntil(got));
    // The reference turns false once its node is destroyed, which is how the prop's removal is
    // seen a frame after the tear-down.
    engine::Ref<engine::Node> parked = props->m_attach_obj;
    ASSERT_GT(TearDown(DestroyMode::destroy_allobjs), 0);
    Step();
    EXPECT_FALSE(parked);
    // destroy_allobjs leaves the cache filled, so the second build takes the cage from it and the
    // path stays at one opening; after destroy_and_clearcache the third build opens it a second
    // time.
    EXPECT_GT(ab->cacheCount(), 0u);
    ASSERT_TRUE(Build());
    EXPECT_FALSE(OpenedAgain("ham_bg_model/cage_a.fbx"));
    ASSERT_GT(TearDown(DestroyMode::destroy_and_clearcache), 0);
    EXPECT_EQ(ab->cacheCount(), 0u);
    ASSERT_TRUE(Build());
    EXPECT_TRUE(OpenedAgain("ham_bg_model/cage_a.fbx"));
    EXPECT_TRUE(OpenedAgain("ham_bg_model/obj_dish_a.fbx"));
}

TEST_F(Lifecycle, ABabyStaysShownThroughAShallowTearDown) {
    pp().set_cur_koham_form(KohamForm::baby);
    ASSERT_TRUE(Build());
    ASSERT_TRUE(G::baby_animal);
    const bool babyShown = G::baby_animal->activeSelf();
    ASSERT_EQ(TearDown(DestroyMode::backto_title_only), 6);
    ASSERT_TRUE(G::baby_animal);
    EXPECT_EQ(G::baby_animal->activeSelf(), babyShown);
}

TEST_F(Lifecycle, WithoutAModeTheTearDownWaits) {
    ASSERT_TRUE(Build());
    bool done = false;
    M().m_requestDestroy = [&] { done = true; };
    // Thirty frames are far more than the 6 a shallow tear-down takes, so the missing mode is what
    // holds the request back.
    Step(30);
    EXPECT_FALSE(done);
    G::sig_destroy = DestroyMode::backto_title_only;
    EXPECT_GT(FramesUntil(done, 20), 0);
}

TEST_F(Lifecycle, NoRequestIsDropped) {
    // Written while the stage stands: answered at once with an error line.
    ASSERT_TRUE(Build());
    bool again = false;
    M().m_requestCreate = [&] { again = true; };
    EXPECT_EQ(FramesUntil(again, 5), 1);
    EXPECT_TRUE(Logged("stands"));
    // A tear-down written during a build runs once the build has answered.
    ASSERT_GT(TearDown(DestroyMode::destroy_allobjs), 0);
    bool built = false, gone = false;
    M().m_requestCreate = [&] { built = true; };
    Step(3);
    G::sig_destroy = DestroyMode::backto_title_only;
    M().m_requestDestroy = [&] { gone = true; };
    ASSERT_TRUE(RunUntil(built, 1500));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(RunUntil(gone, 20));
    // A tear-down with no stage standing runs its row and is answered.
    EXPECT_GT(TearDown(DestroyMode::destroy_cage), 0);
    EXPECT_FALSE(cage->m_save);
}

TEST_F(Lifecycle, ARequestWrittenInsideTheAnswerIsServed) {
    bool second = false;
    // The destroy request is written while the create request is still being answered, so the
    // machine has to look at its requests again after the callback returns.
    M().m_requestCreate = [&] {
        G::sig_destroy = DestroyMode::backto_title_only;
        M().m_requestDestroy = [&] { second = true; };
    };
    EXPECT_TRUE(RunUntil(second, 1500));
}

TEST_F(Lifecycle, ATouchBeginningDuringTheBuildDelaysItSixteenFrames) {
    // Gives the number of frames one build takes, then tears the objects down for the next
    // measurement. touchAt counts frames from 0; -1 matches none and gives the undisturbed count.
    // Without hold the finger is up again after one frame.
    auto buildFrames = [&](int touchAt, bool hold) {
        bool done = false;
        M().m_requestCreate = [&] { done = true; };
        int frames = 0;
        for (; frames < 1500 && !done; ++frames) {
            if (frames == touchAt) engine::Input::Get().BeginTouch(0, engine::Vec2(10.0f, 10.0f));
            Step();
            if (frames == touchAt && !hold) engine::Input::Get().EndTouch(0);
        }
        engine::Input::Get().EndTouch(0);
        EXPECT_TRUE(done);
        EXPECT_GT(TearDown(DestroyMode::destroy_allobjs), 0);
        Step(2);
        return frames;
    };
    const int plain = buildFrames(-1, false);
    // Both touches give the same delay, so it hangs on the touch beginning, not on how long it
    // lasts.
    EXPECT_EQ(buildFrames(2, false), plain + 16);
    EXPECT_EQ(buildFrames(2, true), plain + 16);
}

TEST_F(Lifecycle, TheMachineIsRegisteredWhileTheHostLives) {
    EXPECT_EQ(MainEventMachine::GetStateManager("Stage2MainControl"), Stage2MainControl::V);
    engine::Node::Destroy(host->node());
    Step();
    EXPECT_EQ(MainEventMachine::GetStateManager("Stage2MainControl"), nullptr);
}

class StageHolder : public TestWorld {};

TEST_F(StageHolder, PublishesTheRootOrReportsItsAbsence) {
    std::vector<std::string> lines;
    const int sub = engine().log().Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    engine::Node* root = engine::Node::Create("Stage");
    engine::Node::Create("holder")->AddComponent<Stage>()->m_root = root;
    Step();
    EXPECT_EQ(G::stage_root.get(), root);
    engine::Node::Create("holder2")->AddComponent<Stage>();
    Step();
    EXPECT_FALSE(G::stage_root);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Stage::kNoRoot), lines.end());
    engine().log().Unsubscribe(sub);
}

}  // namespace

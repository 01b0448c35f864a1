// The farewell scene on the real stage, by the hamster that stays: which copy leaves, its motion,
// the camera, the cage view taken apart under the cover and put back, the end at 0.9 of the
// clip, and the road without a motion that fades in and straight out.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/family/ReadySceneWorld.h"

namespace {

using Stays = UIFarewellControl::HamBleedingType;

// Each test sets bleedingtype before its request, since that value decides who leaves. The scene
// then covers the screen, takes the cage view apart, fades in and waits in S_WAIT1, and it
// restores the stage under the cover before calling back.
class FarewellScene : public ReadySceneWorld {};

}  // namespace

TEST_F(FarewellScene, TheLeavingHamsterWavesUnderTheEventCameraAndTheStageComesBackCovered) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    // The first field names the one that stays, so Stays::Parent shows the child's copy leaving. A
    // null clip stands for the road without a motion, which still shows the parent's copy.
    struct Case {
        Stays stays;
        bool childShown;
        const char* clip;
        engine::Vec3 cam;
        float fov;
    };
    // The child's copy is filmed from a lower camera with a narrower view, height 3 and 7 degrees
    // against 3.8 and 15 for the parent's copy.
    const Case cases[] = {{Stays::Parent, true, "e_farewell_02", {0, 3, 12}, 7},
                          {Stays::Child, false, "e_farewell_01", {0, 3.8f, 12}, 15},
                          {Stays::none, false, nullptr, {0, 3.8f, 12}, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stays));
        UIFarewellControl::bleedingtype = c.stays;
        Request(Farewell());
        ASSERT_TRUE(RunToState(Farewell(), "S_MAIN_ANIMAL_RENDER_OFF1"));
        EXPECT_EQ(Fade::Alpha(), 1.0f) << "covered before anything changes";
        ASSERT_TRUE(RunToState(Farewell(), "S_WAIT1"));
        const Stage s = Now();
        EXPECT_FALSE(s.mainRenders || s.childRenders || s.babyRenders);
        EXPECT_FALSE(s.touch || s.rig || s.fade3db || s.toilets || s.uiCam);
        EXPECT_TRUE(Farewell()->m_bCmdpaused);
        EXPECT_EQ(Fade::Alpha(), 0.0f) << "faded in";
        engine::Node* shown = c.childShown ? G::child_event_animal.get() : G::event_animal.get();
        engine::Node* other = c.childShown ? G::event_animal.get() : G::child_event_animal.get();
        ASSERT_TRUE(shown && other);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        // Both copies are put on the same spot, so the active flag alone decides which one is
        // seen.
        for (engine::Node* n : {shown, other}) {
            EXPECT_TRUE(Near(n->position(), {0, 1, 3}));
            EXPECT_TRUE(SameAngles(n->eulerAngles(), {0, 0, 0}));
        }
        engine::Camera* cam = G::event_cam.get();
        EXPECT_TRUE(cam->node()->activeInHierarchy());
        EXPECT_TRUE(Near(cam->node()->position(), c.cam));
        EXPECT_TRUE(SameAngles(cam->node()->eulerAngles(), {10, 180, 0}));
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov);
        engine::Animation* anim = c.childShown ? Farewell()->SaChild() : Farewell()->Sa();
        ASSERT_NE(anim, nullptr);
        int waited = 0;
        for (; waited < 400 && Farewell()->StateName() == "S_WAIT1"; ++waited) Step();
        if (c.clip) {
            EXPECT_TRUE(anim->IsPlaying(c.clip));
            // Read in the first frame after S_WAIT1 was left, so it shows where the wait ended.
            // The room up to 0.93 allows for the last frame stepping past 0.9.
            const double t = anim->GetState(c.clip)->normalizedTime();
            EXPECT_GE(t, 0.9);
            EXPECT_LT(t, 0.93) << "out at 0.9, not at the end";
        } else {
            EXPECT_LE(waited, 1) << "no motion: straight out";
        }
        ASSERT_TRUE(RunToCallback());
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Fade::Alpha(), 1.0f) << "the caller uncovers";
        EXPECT_TRUE(StageBack(Farewell()));
        EXPECT_FALSE(G::event_animal->activeSelf());
        EXPECT_FALSE(G::child_event_animal->activeSelf());
        EXPECT_FALSE(cam->node()->activeSelf());
        Step(3);
        EXPECT_EQ(called, 1) << "once";
        // The scene leaves the screen covered, so the test uncovers it as a caller would. Without
        // this the next pass would find full cover at the start, and its first fade check would
        // prove nothing.
        Fade::FadeIn();
        Step(10);
    }
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// Watches the restoring state frame by frame, because the order of resuming and switching the rig
// on cannot be seen from the finished stage.
TEST_F(FarewellScene, TheStageComesBackWithScriptedMotionResumedBeforeTheRig) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    UIFarewellControl::bleedingtype = Stays::none;
    Request(Farewell());
    ASSERT_TRUE(RunToState(Farewell(), "S_MAIN_ANIMAL_RENDER_ON1"));
    // Stays empty if the resumed motion is never seen in this state, and an empty value does not
    // equal false, so a missed moment fails the test instead of passing.
    std::optional<bool> rigWhenResumed;
    for (int i = 0; i < 120 && Farewell()->StateName() == "S_MAIN_ANIMAL_RENDER_ON1"; ++i) {
        // Looked at before each step, so the frame in which the state was reached counts too.
        // Later frames overwrite the value, so the rig must still be off in the last one seen.
        if (Farewell()->m_bS_MAIN_ANIMAL_RENDER_ON1 && !Farewell()->m_bCmdpaused)
            rigWhenResumed = G::main_cam_root->activeSelf();
        Step();
    }
    EXPECT_EQ(rigWhenResumed, std::optional<bool>(false)) << "resumed while the rig is still off";
    ASSERT_TRUE(RunToCallback());
    EXPECT_TRUE(G::main_cam_root->activeSelf());
}

TEST_F(FarewellScene, AMissingClipIsReportedAndTheSceneEndsAsFinished) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    // The parent's copy loses its animation player: its farewell clip is not found.
    engine::Component::Destroy(G::event_animal->GetComponentInChildren<engine::Animation>(true));
    Step();
    const size_t before = ErrorBoxes().size();
    // With the child staying, the parent's copy is the one that leaves, and that is the copy
    // without a player. Stays::Parent would play the child's clip and never reach the missing one.
    UIFarewellControl::bleedingtype = Stays::Child;
    Request(Farewell());
    ASSERT_TRUE(RunToCallback()) << "the waiting state does not wait for ever";
    // Exactly one line is expected, so a report repeated in every frame of the wait would fail
    // here.
    EXPECT_EQ(ErrorsSince(before),
              std::vector<std::string>{std::string(SceneBlocks::kAnimationNotFound) + "e_farewell_01"});
    EXPECT_TRUE(StageBack(Farewell()));
}

// The direct matching's scene on the real stage: the pair at the middle of the cage under the
// preset camera, the clips by the player's sex, the camera on "object_Ctrl" to the clip's end,
// the baby's copy hidden throughout, the child and baby models left alone, and the end covered
// with the UI camera on; a sexless hamster plays nothing and goes straight out.
#include <gtest/gtest.h>

#include <vector>

#include "model/PP.h"
#include "tests/family/ReadySceneWorld.h"

namespace {

// Plays the mating scene on the booted stage, stopping at named states to check cover, models,
// camera and clips, then runs on to the callback. The player's sex chooses which clip each partner
// plays, and Matching()->m_spouse_tex has to be set before the request for the spouse to wear that
// coat. The scene ends with the screen still covered, so a test that wants a second run must lift
// the cover itself. The other two tests take the roads where the player's clip cannot play and
// check that the scene still finishes.
class MatchingScene : public ReadySceneWorld {};

}  // namespace

TEST_F(MatchingScene, ThePairMatesUnderThePresetCameraAndTheStageComesBackCovered) {
    ASSERT_TRUE(BootToHome([] { G::pp()->set_cur_koham_form(KohamForm::baby); })) << FlowState();
    const auto coat = Coat("ham_gold-b");
    struct Case {
        Sex sex;
        const char* own;
        const char* spouse;
    };
    // Both sexes run one after the other on the same stage, so the second pass also depends on the
    // first having put everything back. The clips are mirrored: a male plays "-m" against the
    // spouse's "-f", a female the reverse.
    for (const Case& c :
         {Case{Sex::MALE, "u_mating_01-m", "u_mating_01-f"}, Case{Sex::FEMALE, "u_mating_01-f", "u_mating_01-m"}}) {
        SCOPED_TRACE(static_cast<int>(c.sex));
        G::pp()->set_sex(c.sex);
        Matching()->m_spouse_tex = coat;
        Request(Matching());
        ASSERT_TRUE(RunToState(Matching(), "S_MAIN_ANIMAL_RENDER_OFF1"));
        // The main hamster is swapped for the event pair from here on, so the screen must already
        // be fully covered.
        EXPECT_EQ(Fade::Alpha(), 1.0f);
        ASSERT_TRUE(RunToState(Matching(), "S_TOILET_HIDE"));
        EXPECT_FLOAT_EQ(G::event_cam->fieldOfView, 8.58f) << "set before the marks are hidden";
        EXPECT_TRUE(G::main_animal_renders_onoff() == false);
        ASSERT_TRUE(RunToState(Matching(), "S_WAIT1"));
        EXPECT_FALSE(G::main_animal_renders_onoff());
        EXPECT_TRUE(G::child_animal_renders_onoff() && G::baby_animal_renders_onoff()) << "the family left alone";
        EXPECT_FALSE(G::ui_cam()->enabled());
        for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get()}) {
            EXPECT_TRUE(n->activeSelf());
            EXPECT_TRUE(Near(n->position(), {0, 1, 0}));
        }
        ASSERT_TRUE(G::baby_event_animal);
        EXPECT_TRUE(Near(G::baby_event_animal->position(), {-1, 1, 0}));
        EXPECT_TRUE(Wears(G::spouse_animal.get(), coat));
        engine::Camera* cam = G::event_cam.get();
        EXPECT_TRUE(SameAngles(cam->node()->eulerAngles(), {23.12f, 180, 0}));
        EXPECT_NEAR(cam->focalLength(), 60.0f, 0.01f);
        EXPECT_TRUE(Matching()->Sa()->IsPlaying(c.own));
        EXPECT_TRUE(Matching()->SaSpo()->IsPlaying(c.spouse));
        // The camera stands at the animated node until the clip's full length.
        engine::Node* follow = Find(G::event_animal.get(), "object_Ctrl");
        ASSERT_NE(follow, nullptr);
        engine::AnimationState* clip = Matching()->Sa()->GetState(c.own);
        bool babySeen = false, followed = true;
        // The loop ends only when the scene leaves S_WAIT1, so both flags gather every frame of
        // the clip. Checking once after the loop would miss a baby shown for a few frames or a
        // camera that lagged for a while.
        while (Matching()->StateName() == "S_WAIT1") {
            babySeen = babySeen || G::baby_event_animal->activeSelf();
            // The last hundredth of the clip is left out of the position check; how far the clip
            // ran is checked by its time after the loop.
            if (clip->normalizedTime() < 0.99) followed = followed && Near(cam->node()->position(), follow->position());
            Step();
        }
        EXPECT_TRUE(followed);
        EXPECT_GE(clip->normalizedTime(), 1.0) << "followed to 1, not 0.98";
        EXPECT_FALSE(babySeen) << "the baby's copy stays hidden";
        ASSERT_TRUE(RunToCallback());
        EXPECT_EQ(Fade::Alpha(), 1.0f) << "left covered for the birth screen";
        EXPECT_TRUE(StageBack(Matching()));
        for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get(), G::baby_event_animal.get()})
            EXPECT_FALSE(n->activeSelf());
        // Lifts the cover the scene left. Otherwise the second pass would find alpha 1 at
        // S_MAIN_ANIMAL_RENDER_OFF1 even if the scene had not faded at all.
        Fade::FadeIn();
        Step(10);
    }
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(MatchingScene, ASexlessHamsterPlaysNothingAndGoesStraightOut) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    G::pp()->set_sex(Sex::none);
    Request(Matching());
    ASSERT_TRUE(RunToState(Matching(), "S_WAIT1"));
    EXPECT_FALSE(Matching()->Sa()->IsPlaying("u_mating_01-m") || Matching()->Sa()->IsPlaying("u_mating_01-f"));
    // A single frame is enough to leave the waiting state, because there is no clip whose end it
    // would have to wait for.
    Step();
    EXPECT_EQ(Matching()->StateName(), "S_FADEOUT2");
    ASSERT_TRUE(RunToCallback());
    EXPECT_EQ(Fade::Alpha(), 1.0f);
}

TEST_F(MatchingScene, AMissingClipIsReportedAndTheSceneEndsAsFinished) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    G::pp()->set_sex(Sex::FEMALE);
    // Takes the Animation away from the event animal only. The spouse keeps its own, which is why
    // exactly one missing clip is expected, the female player's "u_mating_01-f".
    engine::Component::Destroy(G::event_animal->GetComponentInChildren<engine::Animation>(true));
    Step();
    // Errors are counted from here, after the removal has had its frame, so that only what the
    // scene itself reports is compared.
    const size_t before = ErrorBoxes().size();
    Request(Matching());
    ASSERT_TRUE(RunToCallback()) << "the waiting state does not wait for ever";
    EXPECT_EQ(ErrorsSince(before),
              std::vector<std::string>{std::string(SceneBlocks::kAnimationNotFound) + "u_mating_01-f"});
    EXPECT_EQ(Fade::Alpha(), 1.0f);
}

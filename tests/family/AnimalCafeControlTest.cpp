// The cafe's 3D scenes on the real stage: the meeting (Watch) and what it takes apart, the
// partner's coat and body shape, the matching with a baby under the following camera and the
// stage put back, the refusal that leaves the meeting on display until Fin, Fin straight after
// Watch, and missing clips that are reported without holding the scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Material.h"
#include "framework/SoundManager.h"
#include "model/PP.h"
#include "tests/family/FamilySceneWorld.h"

namespace {

using MotionType = AnimalCafeControl::MotionType;

// Drives the cafe player the way the screens do: a request goes in, then frames are stepped until
// its callback. The requests build on each other. Watch takes the cage view apart and shows the
// meeting, and Matching plays on from there. With a baby, Matching restores the stage itself,
// while a refusal leaves the meeting up until Fin restores it. A test that skips Watch or Fin
// therefore changes what the next request starts from.
class CafeScene : public FamilySceneWorld {
protected:
    // The callback comes while the meeting is still on display, so a true result means the scene
    // is up, not over. Anything that needs the cage view again has to call Fin afterwards.
    bool Watch(const std::string& coat = "ham_gold-a") {
        RequestCafe(MotionType::Watch, Coat(coat));
        return RunToCallback();
    }
    bool Fin() {
        RequestCafe(MotionType::Fin);
        return RunToCallback();
    }
    // Steps until the player has run the state (it is the current one).
    bool RunToCafe(const std::string& state, int maxFrames = 900) {
        // The name must match exactly; a misspelt state uses up maxFrames and then fails the
        // caller's assertion.
        return RunUntil([&] { return Cafe()->StateName() == state; }, maxFrames);
    }
    static engine::Animation* Own() { return Cafe()->Sa(); }
    static engine::Animation* Spouse() { return Cafe()->SaSpo(); }
    // Reads the weight from the partner's body mesh. A missing node or mesh gives -1, which no
    // case expects, so a broken lookup cannot pass for the genuine weight 0 of a JUNGARIAN player.
    static float SexShape() {
        engine::Node* body = Find(G::spouse_animal.get(), "ham_gold_body");
        auto* skin = body ? body->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
        return skin ? skin->GetBlendShapeWeight(AnimalCafeControl::SEX_SHAPE) : -1.0f;
    }
    // The scripted motion must run again and the other flags must all be on. The event copies, the
    // event camera and the cafe table are not part of this, so tests check those separately.
    static bool StageBack(const Stage& s) {
        return s.mainRenders && s.childRenders && s.babyRenders && s.touch && s.rig && s.fade3db && s.toilets &&
               s.uiCam && !s.paused;
    }
};

}  // namespace

// Checks the whole picture at the moment Watch calls back: the cage view's parts off, the partner
// dressed, both copies and the camera placed, and the idle only just begun.
TEST_F(CafeScene, WatchShowsTheMeetingWithTheCageViewTakenApart) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    const auto panda = Coat("ham_gold-b");
    // The coat loop below compares textures by pointer. Without this check a coat that failed to
    // load would be null and would match nodes that have no texture.
    ASSERT_TRUE(panda);
    RequestCafe(MotionType::Watch, panda);
    ASSERT_TRUE(RunToCallback());

    const Stage s = Now();
    EXPECT_FALSE(s.mainRenders);
    EXPECT_FALSE(s.childRenders);
    EXPECT_FALSE(s.babyRenders);
    EXPECT_TRUE(s.paused) << "scripted motion paused";
    EXPECT_FALSE(s.touch);
    EXPECT_FALSE(s.rig) << "main camera rig inactive";
    EXPECT_FALSE(s.fade3db);
    EXPECT_FALSE(s.toilets) << "droppings hidden";

    for (const char* n : AnimalCafeControl::COAT_NODES) {
        engine::Node* node = Find(G::spouse_animal.get(), n);
        ASSERT_NE(node, nullptr) << n;
        auto* r = node->GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr) << n;
        EXPECT_EQ(r->material()->mainTexture(), panda) << n;
    }

    ASSERT_TRUE(G::event_animal && G::spouse_animal);
    EXPECT_TRUE(Near(G::event_animal->position(), {1.4f, 1.0f, 0.8f}));
    EXPECT_TRUE(SameAngles(G::event_animal->eulerAngles(), {0, -30, 0}));
    EXPECT_TRUE(G::event_animal->activeSelf());
    EXPECT_TRUE(Near(G::spouse_animal->position(), {-1.7f, 1.0f, 1.0f}));
    EXPECT_TRUE(SameAngles(G::spouse_animal->eulerAngles(), {0, 60, 0}));
    EXPECT_TRUE(G::spouse_animal->activeSelf());

    engine::Camera* cam = G::event_cam.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->node()->activeInHierarchy());
    EXPECT_TRUE(Near(cam->node()->position(), {0.0f, 5.76f, 9.83f}));
    EXPECT_TRUE(SameAngles(cam->node()->eulerAngles(), {23.12f, 180.0f, 0.0f}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 22.0f);

    // The idle started in the frame before the callback: nothing waited for it.
    for (engine::Animation* a : {Own(), Spouse()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->IsPlaying("n_idle_01"));
        EXPECT_LT(a->GetState("n_idle_01")->normalizedTime(), 0.05);
    }
    EXPECT_TRUE(Cafe()->m_table && Cafe()->m_table->activeSelf()) << "the cafe table under them";
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// For a HAMSTER player only a MALE partner gets the low weight of 15; FEMALE and none both get
// 100. For a JUNGARIAN player the weight is 0 whatever the sex.
TEST_F(CafeScene, ThePartnersBodyShapeFollowsThePlayersTypeAndThePartnersSex) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    struct Case {
        AnimalType player;
        Sex spouse;
        float weight;
    };
    const Case cases[] = {{AnimalType::HAMSTER, Sex::MALE, 15.0f},
                          {AnimalType::HAMSTER, Sex::FEMALE, 100.0f},
                          {AnimalType::HAMSTER, Sex::none, 100.0f},
                          {AnimalType::JUNGARIAN, Sex::MALE, 0.0f},
                          {AnimalType::JUNGARIAN, Sex::FEMALE, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.player) << " " << static_cast<int>(c.spouse));
        // Type and sex are set before Watch, because the weight is read from the mesh as soon as
        // its callback has come.
        G::pp()->set_animal_type(c.player);
        G::spouse_sex = c.spouse;
        ASSERT_TRUE(Watch());
        EXPECT_FLOAT_EQ(SexShape(), c.weight);
        // Each case closes its meeting, so the next Watch starts from a restored stage and not
        // from a scene still on display.
        ASSERT_TRUE(Fin());
    }
    // An empty result is different from 0: 0 is a weight to be set, as for JUNGARIAN, while empty
    // means there is no weight to set.
    EXPECT_EQ(AnimalCafeControl::SpouseShapeWeight(AnimalType::none, Sex::MALE), std::nullopt)
        << "other types: unchanged";
}

// Follows the branch with a baby state by state: cover, both copies moved to one spot, clips and
// sound, the camera following, then the stage restored under the cover. No Fin is needed at the
// end.
TEST_F(CafeScene, MatchingWithABabyFollowsTheMatingThenPutsTheStageBackUnderTheCover) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    ASSERT_TRUE(Watch());
    // Selects the branch Matching takes, so it has to be set before the request. The refusal test
    // does not set it and relies on it being false when it starts.
    UICafeControl::m_born_ok = true;
    RequestCafe(MotionType::Matching, Coat("ham_gold-a"));
    ASSERT_TRUE(RunToCafe("S_UI_SET4"));
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "the screen faded out first";
    EXPECT_FALSE(G::ui_cam()->enabled());
    ASSERT_TRUE(RunToCafe("S_SETUP_CAM1"));
    for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get()}) {
        EXPECT_TRUE(Near(n->position(), {0.0f, 1.0f, 0.0f}));
        EXPECT_TRUE(SameAngles(n->eulerAngles(), {0, 0, 0}));
    }
    EXPECT_FLOAT_EQ(G::event_cam->fieldOfView, 18.0f);
    ASSERT_TRUE(RunToCafe("S_PLAY_START2"));
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::MATCH_1));
    EXPECT_TRUE(Own()->IsPlaying("u_mating_01-f"));
    EXPECT_TRUE(Spouse()->IsPlaying("u_mating_01-m")) << "whatever the sexes";
    EXPECT_NEAR(G::event_cam->focalLength(), 60.0f, 0.01f);

    // The camera stands at the animated node every frame until 0.98 of the clip.
    engine::Node* follow = Find(G::event_animal.get(), "object_Ctrl");
    ASSERT_NE(follow, nullptr);
    engine::AnimationState* clip = Own()->GetState("u_mating_01-f");
    int followed = 0;
    // Stops at 0.97 to leave a margin before the camera lets go at 0.98; a frame that steps past
    // that point would compare a still camera with a moving node. The limit of 400 frames ends the
    // loop if the clip stalls.
    while (clip->normalizedTime() < 0.97 && followed < 400) {
        Step();
        ++followed;
        ASSERT_TRUE(Near(G::event_cam->node()->position(), follow->position(), 1e-4f)) << "frame " << followed;
    }
    // Proves that the loop really compared frames. A clip already past 0.97 would skip the loop
    // and leave the following unchecked.
    EXPECT_GT(followed, 60);
    // The resting position is taken only after m_play is set. Taken earlier, it could still be a
    // position from the following, and the three steps below would show movement.
    ASSERT_TRUE(RunUntil([&] { return Cafe()->m_play; }, 60));
    const engine::Vec3 still = G::event_cam->node()->position();
    Step(3);
    EXPECT_TRUE(Near(G::event_cam->node()->position(), still, 1e-5f)) << "still after 0.98";

    ASSERT_TRUE(RunToCallback());
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "left covered for the next screen";
    EXPECT_TRUE(StageBack(Now()));
    // The first two copies were already used above, so the null check matters for the baby's copy,
    // which may not exist.
    for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get(), G::baby_event_animal.get()})
        if (n) EXPECT_FALSE(n->activeSelf()) << n->name();
    EXPECT_FALSE(G::event_cam->node()->activeSelf());
    EXPECT_FALSE(Cafe()->m_table->activeSelf());
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// Without a baby, the callback of Matching does not end the scene: the screen is uncovered and the
// copies and event camera stay active, with the cage view still apart. Only the later Fin restores
// the stage.
TEST_F(CafeScene, TheRefusalLeavesTheMeetingOnDisplayUncoveredUntilFin) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    ASSERT_TRUE(Watch());
    RequestCafe(MotionType::Matching, Coat("ham_gold-a"));
    ASSERT_TRUE(RunToCafe("S_SETUP_CAM2"));
    EXPECT_TRUE(Near(G::event_animal->position(), {1.2f, 1.0f, 1.0f}));
    EXPECT_TRUE(SameAngles(G::event_animal->eulerAngles(), {0, -60, 0}));
    EXPECT_TRUE(Near(G::spouse_animal->position(), {-1.2f, 1.0f, 1.0f}));
    EXPECT_TRUE(SameAngles(G::spouse_animal->eulerAngles(), {0, 60, 0}));
    EXPECT_FLOAT_EQ(G::event_cam->fieldOfView, 22.0f);
    ASSERT_TRUE(RunToCafe("S_PLAY_START3"));
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::MATCH_2));
    EXPECT_TRUE(Own()->IsPlaying("s_slap_01"));
    EXPECT_TRUE(Spouse()->IsPlaying("u_mating_02"));
    ASSERT_TRUE(RunToCafe("S_FADEOUT3"));
    // A normalized time of 1.0 is one full pass of the clip. The fade waits for the partner's
    // clip, so the length of the player's own s_slap_01 does not decide when it starts.
    EXPECT_GE(Spouse()->GetState("u_mating_02")->normalizedTime(), 1.0) << "until the partner's clip reached its end";

    ASSERT_TRUE(RunToCallback());
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "uncovered";
    EXPECT_TRUE(G::ui_cam()->enabled());
    // The meeting shown after the refusal is not quite the one from Watch: the own copy idles in
    // n_idle_03 instead of n_idle_01, while its yaw goes from -60 in the refusal back to the -30
    // of Watch.
    EXPECT_TRUE(Own()->IsPlaying("n_idle_03"));
    EXPECT_TRUE(SameAngles(G::event_animal->eulerAngles(), {0, -30, 0}));
    EXPECT_TRUE(G::event_animal->activeSelf() && G::spouse_animal->activeSelf());
    EXPECT_TRUE(G::event_cam->node()->activeSelf());
    const Stage during = Now();
    EXPECT_FALSE(during.mainRenders);
    EXPECT_FALSE(during.touch);
    EXPECT_TRUE(during.paused);

    ASSERT_TRUE(Fin());
    EXPECT_TRUE(StageBack(Now()));
    EXPECT_FALSE(G::event_animal->activeSelf());
    EXPECT_FALSE(G::spouse_animal->activeSelf());
    EXPECT_FALSE(G::event_cam->node()->activeSelf());
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(CafeScene, FinStraightAfterWatchPutsTheCageViewBackAndResumes) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    ASSERT_TRUE(Watch());
    // Makes sure there is a pause to lift; otherwise the check in StageBack would also pass if the
    // motion had never been paused.
    ASSERT_TRUE(Now().paused);
    ASSERT_TRUE(Fin());
    EXPECT_TRUE(StageBack(Now()));
    EXPECT_FALSE(G::event_animal->activeSelf());
    EXPECT_FALSE(G::event_cam->node()->activeSelf());
    EXPECT_FALSE(Cafe()->m_table->activeSelf());
}

TEST_F(CafeScene, AMissingClipIsReportedAndTheSceneGoesOn) {
    struct Case {
        bool born;
        // Chooses the copy that loses its animation player in this pass. The loss lasts into later
        // passes, so the order of the cases matters.
        bool ownLacksClips;
        std::vector<std::string> lines;
    };
    const std::string head = SceneBlocks::kAnimationNotFound;
    // The first pass removes the own copy's player, so only its u_mating_01-f is reported. The
    // second removes the partner's, but the own copy is still without one, so both s_slap_01 and
    // u_mating_02 are reported. Swapping the cases would change the expected lines.
    const Case cases[] = {{true, true, {head + "u_mating_01-f"}},
                          {false, false, {head + "s_slap_01", head + "u_mating_02"}}};
    ASSERT_TRUE(BootToHome()) << FlowState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.born);
        ASSERT_TRUE(Watch());
        // The copy's animation player goes: none of its clips is found any more.
        engine::Node* lacking = c.ownLacksClips ? G::event_animal.get() : G::spouse_animal.get();
        engine::Component::Destroy(lacking->GetComponentInChildren<engine::Animation>(true));
        Step();
        // Counted after Watch and the removal, so that errors from those steps, such as an idle
        // clip the own copy no longer has in the second pass, stay out of the comparison.
        const size_t before = ErrorBoxes().size();
        UICafeControl::m_born_ok = c.born;
        RequestCafe(MotionType::Matching, Coat("ham_gold-a"));
        ASSERT_TRUE(RunToCallback()) << "the waiting state does not wait for ever";
        EXPECT_EQ(ErrorsSince(before), c.lines);
        // Only the refusal leaves the meeting on display; the branch with a baby has already
        // restored the stage.
        if (!c.born) ASSERT_TRUE(Fin());
    }
}

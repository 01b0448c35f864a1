// Clips sampled into poses: rotation keys, wrap modes at and past the end, cross-fades, stop,
// blend-shape tracks, stepped keys, attached props, unknown names, aliases, culling, and the
// binding of tracks to nodes as the hierarchy changes and models are cloned.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "tests/support/TestWorld.h"
#include "tests/engine/RotationKit.h"

namespace {

using engine::AnimationClip;
using engine::AnimationWrapMode;
using engine::Quat;
using engine::Vec3;

// A clip of one node track with two keys per given channel: at 0 and at the clip's end.
struct ClipSpec {
    // The tests fill this with designated initializers, which C++ accepts only in the order of
    // declaration, so moving a field can stop them from compiling.
    std::string name;
    float length = 1.0f;
    AnimationWrapMode wrap = AnimationWrapMode::Once;
    std::string path = "joint_Hips";
    Vec3 moveFrom{0.0f}, moveTo{0.0f};
    Quat turnFrom = engine::IdentityQuat(), turnTo = engine::IdentityQuat();
    engine::KeyInterpolation interpolation = engine::KeyInterpolation::Linear;
};

// Writes both a translation and a rotation track, even for values left at their defaults. Such a
// clip therefore pulls its node to position zero and to no rotation; a test that wants another
// rest pose has to put it into the keys.
std::shared_ptr<AnimationClip> MakeClip(const ClipSpec& s) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = s.name;
    clip->length = s.length;
    clip->wrapMode = s.wrap;
    engine::NodeTrack track;
    track.path = s.path;
    track.interpolation = s.interpolation;
    track.translation = {{0.0f, s.moveFrom}, {s.length, s.moveTo}};
    track.rotation = {{0.0f, s.turnFrom}, {s.length, s.turnTo}};
    clip->nodeTracks.push_back(track);
    return clip;
}

// A clip that sets one blend shape of the body from one weight to another.
std::shared_ptr<AnimationClip> ShapeClip(const std::string& name, int shape, float from, float to,
                                         engine::KeyInterpolation mode = engine::KeyInterpolation::Linear,
                                         const std::string& path = "body") {
    // Fixed at one second, with the two keys at its ends, so normalized time and seconds are the
    // same for these clips.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    engine::BlendShapeTrack track;
    track.path = path;
    track.shapeIndex = shape;
    track.interpolation = mode;
    track.weights = {{0.0f, from}, {1.0f, to}};
    clip->blendShapeTracks.push_back(track);
    return clip;
}

}  // namespace

// Fixture with a small model: hips under the root, the head one unit above them, a prop one unit
// in front of the head, and a separate body that carries the skinned mesh. Track paths are written
// relative to the root.
class AnimationPose : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Step();  // a running world: the player is made and played between two frames
        m_model = engine::Node::Create("Hamster");
        m_hips = engine::Node::Create("joint_Hips", m_model);
        m_head = engine::Node::Create("joint_Head", m_hips);
        m_head->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        m_prop = engine::Node::Create("prop", m_head);
        m_prop->SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
        m_body = engine::Node::Create("body", m_model);
        m_skin = m_body->AddComponent<engine::SkinnedMeshRenderer>();
        m_anim = m_model->AddComponent<engine::Animation>();
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            // Keeps warnings only, so the tests can count them without other log lines mixing in.
            if (t == engine::LogType::Warning) m_warnings.push_back(m);
        });
    }
    void TearDown() override {
        // The subscriber uses this fixture, so it is removed while the engine still stands and
        // before the fixture goes away.
        engine().log().Unsubscribe(m_sub);
        TestWorld::TearDown();
    }
    // Returns the player's state for the clip, through which the tests set and read its time.
    engine::AnimationState* Add(const ClipSpec& s) { return m_anim->AddClip(MakeClip(s)); }

    engine::Node* m_model = nullptr;
    engine::Node* m_hips = nullptr;
    engine::Node* m_head = nullptr;
    engine::Node* m_prop = nullptr;
    engine::Node* m_body = nullptr;
    engine::SkinnedMeshRenderer* m_skin = nullptr;
    engine::Animation* m_anim = nullptr;
    std::vector<std::string> m_warnings;
    int m_sub = 0;
};

// Sets a time and samples it directly, with no frame between. The last case steps back from the
// end to a quarter, 22.5 of 90 degrees, so the pose must depend on the time alone and not on what
// was sampled before.
TEST_F(AnimationPose, TwoRotationKeysGiveTheStartTheSlerpHalfwayAndTheEnd) {
    ClipSpec spec{.name = "turn"};
    spec.turnTo = AboutY(90.0f);
    engine::AnimationState* s = Add(spec);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(m_anim->Play("turn"));
    const struct { double normalized; float degrees; } cases[] = {{0.0, 0.0f}, {0.5, 45.0f}, {1.0, 90.0f}, {0.25, 22.5f}};
    for (const auto& c : cases) {
        s->SetNormalizedTime(c.normalized);
        m_anim->Sample();
        EXPECT_LT(AngleBetween(m_hips->localRotation(), AboutY(c.degrees)), 0.05f) << c.normalized;
    }
}

TEST_F(AnimationPose, WrapModesAtAndPastTheEnd) {
    struct Case {
        AnimationWrapMode wrap;
        int framesPastEnd;  // frames after normalized time was set to 1 (30 frames a second)
        double normalized;
        bool playing;
        float x;  // the hips' position along the one-second move from 0 to 1
    };
    // At exactly 1 a loop is already back at its first key, while the other modes hold the last.
    // Fifteen frames later the time is 1 + 15/30 = 1.5: the loop stands halfway, and Clamp keeps
    // counting with its pose at the end. Once still plays at 1, then stops on the next frame with
    // its time held at 1.
    const Case cases[] = {
        {AnimationWrapMode::Once, 0, 1.0, true, 1.0f},
        {AnimationWrapMode::Loop, 0, 1.0, true, 0.0f},
        {AnimationWrapMode::Clamp, 0, 1.0, true, 1.0f},
        {AnimationWrapMode::Once, 1, 1.0, false, 1.0f},
        {AnimationWrapMode::Loop, 15, 1.5, true, 0.5f},
        {AnimationWrapMode::Clamp, 15, 1.5, true, 1.0f},
        {AnimationWrapMode::Loop, 45, 2.5, true, 0.5f},
        {AnimationWrapMode::Once, 30, 1.0, false, 1.0f},
    };
    for (const Case& c : cases) {
        // The clips pile up on one player, so each case needs a name of its own, made from its
        // mode and frame count.
        const std::string name = "move" + std::to_string(static_cast<int>(c.wrap)) + "_" + std::to_string(c.framesPastEnd);
        ClipSpec spec{.name = name, .wrap = c.wrap};
        spec.moveTo = Vec3(1.0f, 0.0f, 0.0f);
        engine::AnimationState* s = Add(spec);
        ASSERT_TRUE(m_anim->Play(name));
        // Set after Play, since starting a stopped clip puts its time back to the beginning.
        s->SetNormalizedTime(1.0);
        m_anim->Sample();
        Step(c.framesPastEnd);
        const std::string what = name;
        EXPECT_NEAR(s->normalizedTime(), c.normalized, 1e-6) << what;
        EXPECT_EQ(m_anim->IsPlaying(name), c.playing) << what;
        EXPECT_NEAR(m_hips->localPosition().x, c.x, 1e-4f) << what;
    }
}

TEST_F(AnimationPose, OnePassFromTheStartOnTheClock) {
    ClipSpec once{.name = "once", .length = 0.5f};
    ClipSpec loop{.name = "loop", .length = 0.4f, .wrap = AnimationWrapMode::Loop};
    engine::AnimationState* a = Add(once);
    engine::AnimationState* b = Add(loop);
    ASSERT_TRUE(m_anim->Play("once"));
    Step(18);  // 0.6 s
    // 0.6 s is more than the clip's 0.5 s, yet the time stays at the end and is not carried past
    // it.
    EXPECT_DOUBLE_EQ(a->normalizedTime(), 1.0);
    EXPECT_FALSE(m_anim->isPlaying());
    ASSERT_TRUE(m_anim->Play("loop"));
    Step(18);  // 0.6 s: one pass and a half
    // Normalized time counts whole passes: 0.6 s over a length of 0.4 s gives 1.5.
    EXPECT_NEAR(b->normalizedTime(), 1.5, 1e-6);
    EXPECT_TRUE(m_anim->IsPlaying("loop"));
}

// At half speed a frame is worth 1/60 s, so the 0.3 s fade takes 18 frames. After 6 of them a
// third is done: the hips are at 2/3 on the way from 0 to 2 and have turned 30 of 90 degrees. From
// the pose on screen the way runs from 4 to 2, so halfway is 3.
TEST_F(AnimationPose, ACrossFadeBlendsThePosesLinearlyInTime) {
    struct Case {
        std::string what;
        bool fromClip;     // fade from a playing clip, or from the pose on screen with nothing playing
        int frames;        // at 60 frames a second of scaled time
        float x;           // the hips' position
        float degrees;     // their turn about y
        float tolerance;   // in degrees: rotations blend by normalized sum, exact only halfway
        bool firstPlaying;
    };
    const std::vector<Case> cases = {
        {"from a clip, a third in", true, 6, 2.0f / 3.0f, 30.0f, 1.0f, true},
        {"from a clip, halfway", true, 9, 1.0f, 45.0f, 0.05f, true},
        {"from a clip, done", true, 20, 2.0f, 90.0f, 0.05f, false},
        {"from the pose on screen, halfway", false, 9, 3.0f, 45.0f, 0.05f, false},
        {"from the pose on screen, done", false, 20, 2.0f, 90.0f, 0.05f, false},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing playing and the hips at 4. That value differs from both
        // clips, which shows whether a fade began from the clip or from the screen.
        m_anim->Stop();
        m_hips->SetLocalPosition(Vec3(4.0f, 0.0f, 0.0f));
        m_hips->SetLocalRotation(engine::IdentityQuat());
        ClipSpec a{.name = "stand", .wrap = AnimationWrapMode::Loop};
        ClipSpec b{.name = "walk", .wrap = AnimationWrapMode::Loop};
        // Equal keys at both ends keep the clip's pose constant, so the result depends on the fade
        // alone and not on the clip's own time.
        b.moveFrom = b.moveTo = Vec3(2.0f, 0.0f, 0.0f);
        b.turnFrom = b.turnTo = AboutY(90.0f);
        Add(a);
        engine::AnimationState* walk = Add(b);
        if (c.fromClip) {
            ASSERT_TRUE(m_anim->Play("stand"));
            // Puts the standing pose on the model, so the fade starts from 0 and not from the 4
            // set above.
            m_anim->Sample();
        }
        engine().SetTimeScale(0.5);
        Step();  // the new scale holds from the next frame's time on
        ASSERT_TRUE(m_anim->CrossFade("walk", 0.3));
        Step(c.frames);
        EXPECT_NEAR(m_hips->localPosition().x, c.x, 1e-4f) << c.what;
        EXPECT_LT(AngleBetween(m_hips->localRotation(), AboutY(c.degrees)), c.tolerance) << c.what;
        // The clip being faded out counts as playing until the fade is over. A fade from the pose
        // on screen has no such clip.
        EXPECT_EQ(m_anim->IsPlaying("stand"), c.firstPlaying) << c.what;
        EXPECT_TRUE(m_anim->IsPlaying("walk")) << c.what;
        // The target is reported as the playing clip from the start of the fade, not only at its
        // end.
        EXPECT_EQ(m_anim->playing(), walk) << c.what;
        engine().SetTimeScale(1.0);
        // Lets the normal scale take hold before the next case begins.
        Step();
    }
}

// Fading to the clip that already plays leaves its clock at 15/30 = 0.5 s. A stopped clip starts
// from the beginning, even though its time had been set to 0.7.
TEST_F(AnimationPose, CrossFadingToAPlayingClipKeepsItsTimeAndToAStoppedOneStartsIt) {
    ClipSpec a{.name = "n_idle_01", .wrap = AnimationWrapMode::Loop};
    ClipSpec b{.name = "n_walk_01", .wrap = AnimationWrapMode::Loop};
    engine::AnimationState* idle = Add(a);
    engine::AnimationState* walk = Add(b);
    ASSERT_TRUE(m_anim->Play("n_idle_01"));
    Step(15);
    ASSERT_TRUE(m_anim->CrossFade("n_idle_01", 0.3));
    EXPECT_NEAR(idle->time(), 0.5, 1e-6);
    walk->SetTime(0.7);
    // A fade of zero length switches at once: the old clip stops playing without a frame in
    // between.
    ASSERT_TRUE(m_anim->CrossFade("n_walk_01", 0.0));
    EXPECT_DOUBLE_EQ(walk->time(), 0.0);
    EXPECT_FALSE(m_anim->IsPlaying("n_idle_01"));
}

TEST_F(AnimationPose, StopFreezesThePoseAndTheTime) {
    ClipSpec spec{.name = "walk", .wrap = AnimationWrapMode::Loop};
    spec.moveTo = Vec3(3.0f, 0.0f, 0.0f);
    spec.turnTo = AboutY(60.0f);
    engine::AnimationState* s = Add(spec);
    ASSERT_TRUE(m_anim->Play("walk"));
    Step(10);
    m_anim->Stop();
    // Taken after Stop and compared exactly, not within a tolerance, so even a slight drift in the
    // following frames would show.
    const Vec3 pos = m_hips->localPosition();
    const Quat rot = m_hips->localRotation();
    const double time = s->time();
    EXPECT_GT(pos.x, 0.5f);
    Step(10);
    EXPECT_FALSE(m_anim->isPlaying());
    EXPECT_EQ(m_anim->playing(), nullptr);
    EXPECT_EQ(m_hips->localPosition(), pos);
    EXPECT_EQ(m_hips->localRotation(), rot);
    EXPECT_DOUBLE_EQ(s->time(), time);
    m_anim->Sample();  // nothing plays: nothing to apply
    EXPECT_EQ(m_hips->localPosition(), pos);
}

// Tries each call that takes a clip name with one that does not exist, and checks that the running
// clip keeps its time, weight and pose.
TEST_F(AnimationPose, AnUnknownClipNameChangesNothingAndSaysSoOnce) {
    ClipSpec spec{.name = "n_idle_01", .wrap = AnimationWrapMode::Loop};
    spec.moveTo = Vec3(1.0f, 0.0f, 0.0f);
    engine::AnimationState* idle = Add(spec);
    ASSERT_TRUE(m_anim->Play("n_idle_01"));
    Step(6);
    // Lambdas without captures turn into plain function pointers, which lets the three calls share
    // one table and one set of checks.
    const struct {
        const char* what;
        bool (*call)(engine::Animation&);
    } calls[] = {
        {"Play", [](engine::Animation& a) { return a.Play("no_such_clip"); }},
        {"CrossFade", [](engine::Animation& a) { return a.CrossFade("no_such_clip", 0.3); }},
        {"Rewind", [](engine::Animation& a) { return a.Rewind("no_such_clip"); }},
    };
    for (const auto& c : calls) {
        const double time = idle->time();
        const Vec3 pos = m_hips->localPosition();
        EXPECT_FALSE(c.call(*m_anim)) << c.what;
        EXPECT_EQ(m_anim->playing(), idle) << c.what;
        EXPECT_DOUBLE_EQ(idle->time(), time) << c.what;
        // A weight still at 1 shows that no fade was begun towards the missing clip.
        EXPECT_DOUBLE_EQ(idle->weight(), 1.0) << c.what;
        EXPECT_EQ(m_hips->localPosition(), pos) << c.what;
        EXPECT_EQ(m_anim->GetClipCount(), 1) << c.what;
    }
    // Three failed calls with the same name leave one warning, which gives both the clip and the
    // model. A different name warns again, and so does adding a null clip, which returns null.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("\"no_such_clip\""), std::string::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find("Hamster"), std::string::npos) << m_warnings[0];
    m_anim->Play("other_missing");
    EXPECT_EQ(m_warnings.size(), 2u);
    EXPECT_EQ(m_anim->AddClip(std::shared_ptr<const AnimationClip>()), nullptr);
    EXPECT_EQ(m_warnings.size(), 3u);
}

TEST_F(AnimationPose, BlendShapeTracksSetTheBodysWeights) {
    struct Case {
        std::string what;
        engine::KeyInterpolation mode;
        double normalized;
        float weight;
    };
    const std::vector<Case> cases = {
        {"linear, start", engine::KeyInterpolation::Linear, 0.0, 0.0f},
        {"linear, halfway", engine::KeyInterpolation::Linear, 0.5, 50.0f},
        {"linear, end", engine::KeyInterpolation::Linear, 1.0, 100.0f},
        {"stepped, halfway", engine::KeyInterpolation::Step, 0.5, 0.0f},
        {"stepped, end", engine::KeyInterpolation::Step, 1.0, 100.0f},
    };
    for (const Case& c : cases) {
        engine::AnimationState* s = m_anim->AddClip(ShapeClip("shape", 13, 0.0f, 100.0f, c.mode));
        ASSERT_TRUE(m_anim->Play("shape"));
        s->SetNormalizedTime(c.normalized);
        m_anim->Sample();
        EXPECT_FLOAT_EQ(m_skin->GetBlendShapeWeight(13), c.weight) << c.what;
        // The neighbouring shape is read too, to catch an index that is off by one.
        EXPECT_FLOAT_EQ(m_skin->GetBlendShapeWeight(12), 0.0f) << c.what;
    }
    // Tracks on a node without a skinned mesh, on a missing node or out of range set nothing.
    for (const auto& clip : {ShapeClip("no_mesh", 1, 50.0f, 50.0f, engine::KeyInterpolation::Linear, "joint_Hips"),
                             ShapeClip("no_node", 1, 50.0f, 50.0f, engine::KeyInterpolation::Linear, "nowhere"),
                             ShapeClip("bad_index", -1, 50.0f, 50.0f)}) {
        // These clips hold a constant 50, so any weight that reached the mesh would show whatever
        // the time. They still play normally; only the track without a target is left out.
        m_anim->AddClip(clip);
        ASSERT_TRUE(m_anim->Play(clip->name));
        m_anim->Sample();
        EXPECT_FLOAT_EQ(m_skin->GetBlendShapeWeight(1), 0.0f) << clip->name;
    }
}

// A stepped track keeps the first key's value right up to the next key: at 0.999 nothing has
// moved, at 1.0 both channels jump.
TEST_F(AnimationPose, SteppedKeysHoldUntilTheNextKey) {
    ClipSpec spec{.name = "jump", .interpolation = engine::KeyInterpolation::Step};
    spec.moveTo = Vec3(0.0f, 2.0f, 0.0f);
    spec.turnTo = AboutY(90.0f);
    engine::AnimationState* s = Add(spec);
    ASSERT_TRUE(m_anim->Play("jump"));
    const struct { double normalized; float y, degrees; } cases[] = {{0.0, 0.0f, 0.0f}, {0.6, 0.0f, 0.0f}, {0.999, 0.0f, 0.0f}, {1.0, 2.0f, 90.0f}};
    for (const auto& c : cases) {
        s->SetNormalizedTime(c.normalized);
        m_anim->Sample();
        EXPECT_FLOAT_EQ(m_hips->localPosition().y, c.y) << c.normalized;
        EXPECT_LT(AngleBetween(m_hips->localRotation(), AboutY(c.degrees)), 0.05f) << c.normalized;
    }
}

TEST_F(AnimationPose, APoseMovesLocalTransformsSoAttachedPropsFollow) {
    ClipSpec spec{.name = "turn_head", .path = "joint_Hips/joint_Head"};
    // The keys repeat the head's own height, because the clip also writes the position and would
    // otherwise pull the head down into the hips.
    spec.moveFrom = spec.moveTo = Vec3(0.0f, 1.0f, 0.0f);
    spec.turnTo = AboutY(90.0f);
    engine::AnimationState* s = Add(spec);
    m_model->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_anim->Play("turn_head"));
    s->SetNormalizedTime(1.0);
    m_anim->Sample();
    // Left-handed, y up: a quarter turn about y takes +z to +x.
    const Vec3 p = m_prop->position();
    // The prop is one unit along z from the head. The quarter turn points that unit along x, so
    // with the root at 10 the prop stands at 11, at the head's height of 1.
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_EQ(m_prop->localPosition(), Vec3(0.0f, 0.0f, 1.0f));  // the prop itself is not animated
    EXPECT_EQ(m_model->position(), Vec3(10.0f, 0.0f, 0.0f));       // nor is the root
}

TEST_F(AnimationPose, ClipsAddedUnderAnAliasPlayByTheAlias) {
    ClipSpec spec{.name = "o_house_01__J", .length = 2.0f, .wrap = AnimationWrapMode::Loop};
    spec.moveTo = Vec3(4.0f, 0.0f, 0.0f);
    engine::AnimationState* s = Add(spec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "o_house_01__J");
    // A second clip from the same description, kept under the given name and not under the one it
    // carries. Both entries exist side by side, and playing one leaves the other stopped.
    engine::AnimationState* alias = m_anim->AddClip(MakeClip(spec), "o_house_01");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(m_anim->GetState("o_house_01"), alias);
    EXPECT_DOUBLE_EQ(alias->length(), 2.0);
    EXPECT_EQ(alias->wrapMode, AnimationWrapMode::Loop);
    ASSERT_TRUE(m_anim->Play("o_house_01"));
    Step(15);  // 0.5 s of 2
    // A quarter of the two seconds has passed, so the hips have gone a quarter of the way to 4.
    EXPECT_NEAR(m_hips->localPosition().x, 1.0f, 1e-4f);
    EXPECT_FALSE(m_anim->IsPlaying("o_house_01__J"));
    EXPECT_EQ(m_anim->GetClipCount(), 2);
}

TEST_F(AnimationPose, RewindStartsAPlayingClipAgain) {
    ClipSpec spec{.name = "walk", .wrap = AnimationWrapMode::Loop};
    spec.moveTo = Vec3(1.0f, 0.0f, 0.0f);
    engine::AnimationState* s = Add(spec);
    ASSERT_TRUE(m_anim->Play("walk"));
    Step(20);
    // Puts the time back without stopping the clip, so three frames later it is at 0.1 s, and so
    // are the hips on their one-unit way.
    ASSERT_TRUE(m_anim->Rewind("walk"));
    EXPECT_DOUBLE_EQ(s->normalizedTime(), 0.0);
    EXPECT_TRUE(m_anim->IsPlaying("walk"));
    Step(3);
    EXPECT_NEAR(m_hips->localPosition().x, 0.1f, 1e-4f);
    // Without a name, it rewinds as well; the playing clip's time goes back to 0.
    m_anim->Rewind();
    EXPECT_DOUBLE_EQ(s->time(), 0.0);
}

// Culling leaves out only the writing of the pose. The time still advances, so a model that is
// shown again goes on from where its clip would be.
TEST_F(AnimationPose, AHiddenModelIsNotPosedUnlessItAlwaysAnimates) {
    struct Case {
        bool alwaysAnimate;
        bool shown;
        bool posed;
    };
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        // Set back for each case, so a 5 found later was written in this case's frames.
        m_hips->SetLocalPosition(Vec3(0.0f));
        m_anim->alwaysAnimate = c.alwaysAnimate;
        // The model is hidden by switching its renderer off, while its nodes stay active.
        m_skin->SetEnabled(c.shown);
        ClipSpec spec{.name = "walk", .wrap = AnimationWrapMode::Loop};
        spec.moveFrom = spec.moveTo = Vec3(5.0f, 0.0f, 0.0f);
        engine::AnimationState* s = Add(spec);
        ASSERT_TRUE(m_anim->Play("walk"));
        Step(3);
        const std::string what = std::string(c.alwaysAnimate ? "always" : "culled") + (c.shown ? ", shown" : ", hidden");
        EXPECT_EQ(m_hips->localPosition().x, c.posed ? 5.0f : 0.0f) << what;
        EXPECT_NEAR(s->time(), 0.1, 1e-6) << what;  // the clock runs either way
    }
}

// Goes through the changes a bound track can meet: its node moves away, its node dies, and a node
// appears where there was none. The player notices the first two by itself; the last needs Rebind.
TEST_F(AnimationPose, TracksBindAgainWhenANodeDiesOrMoves) {
    ClipSpec spec{.name = "nod", .wrap = AnimationWrapMode::Loop, .path = "joint_Hips/joint_Head"};
    spec.moveFrom = spec.moveTo = Vec3(0.0f, 7.0f, 0.0f);
    Add(spec);
    ClipSpec hips{.name = "hips", .wrap = AnimationWrapMode::Loop};
    hips.moveFrom = hips.moveTo = Vec3(0.0f, 3.0f, 0.0f);
    auto both = MakeClip(spec);
    both->name = "both";
    // Puts the hips track beside the head track in one clip, so the test can see that one still
    // works when the other has lost its node.
    both->nodeTracks.push_back(MakeClip(hips)->nodeTracks[0]);
    m_anim->AddClip(both);
    ASSERT_TRUE(m_anim->Play("both"));
    Step();
    EXPECT_EQ(m_head->localPosition().y, 7.0f);

    // A second head under the hips; the first moves away: the path now names the second.
    engine::Node* second = engine::Node::Create("joint_Head", m_hips);
    m_head->SetParent(m_model, false);
    // Moved off the clip's value, so a track still bound to the old head would lift it back to 7.
    m_head->SetLocalPosition(Vec3(0.0f));
    Step();
    EXPECT_EQ(second->localPosition().y, 7.0f);
    EXPECT_EQ(m_head->localPosition().y, 0.0f);

    // The driven node dies: the other tracks go on, nothing reads the dead node.
    engine::Node::DestroyImmediate(second);
    // Set to zero so that the 3 below must come from this frame and not from an earlier one.
    m_hips->SetLocalPosition(Vec3(0.0f));
    Step();
    EXPECT_EQ(m_hips->localPosition().y, 3.0f);

    // A node added where a track found nothing is found after Rebind.
    engine::Node* third = engine::Node::Create("joint_Head", m_hips);
    // The track has already been left without a node, and a plain frame does not look for one
    // again, so the new head stays at 0.
    Step();
    EXPECT_EQ(third->localPosition().y, 0.0f);
    m_anim->Rebind();
    Step();
    EXPECT_EQ(third->localPosition().y, 7.0f);
}

// Copies a model whose player is already bound, then moves the original and the copy in turn to
// show that neither writes to the other's nodes.
TEST_F(AnimationPose, AClonedModelsPlayerDrivesTheClonesNodes) {
    ClipSpec spec{.name = "walk", .wrap = AnimationWrapMode::Loop};
    spec.moveTo = Vec3(1.0f, 0.0f, 0.0f);
    // The speed is changed on the player's state and not in the clip, so finding it on the copy
    // shows that the states are copied too.
    m_anim->AddClip(MakeClip(spec))->speed = 0.5;
    m_anim->AddClip(ShapeClip("shape", 13, 100.0f, 100.0f));
    m_anim->alwaysAnimate = true;
    ASSERT_TRUE(m_anim->Play("walk"));
    Step(6);  // bound to the original's nodes before the copy is made
    engine::Node* copy = engine::Node::Instantiate(m_model);
    auto* anim = copy->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->alwaysAnimate);
    EXPECT_DOUBLE_EQ(anim->GetState("walk")->speed, 0.5);
    engine::Node* copyHips = copy->Find("joint_Hips");
    ASSERT_NE(copyHips, nullptr);

    // With the original stopped, any change in its pose would have to come from the copy's player.
    m_anim->Stop();
    const Vec3 original = m_hips->localPosition();
    ASSERT_TRUE(anim->Play("walk"));
    anim->GetState("walk")->SetNormalizedTime(0.5);
    anim->Sample();
    EXPECT_NEAR(copyHips->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(m_hips->localPosition(), original);

    ASSERT_TRUE(anim->Play("shape"));
    anim->Sample();
    auto* copySkin = copy->Find("body")->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(copySkin->GetBlendShapeWeight(13), 100.0f);
    // The weight must reach the copy's mesh alone, so the renderers are bound anew just like the
    // nodes.
    EXPECT_FLOAT_EQ(m_skin->GetBlendShapeWeight(13), 0.0f);

    // The original still drives its own nodes.
    ASSERT_TRUE(m_anim->Play("walk"));
    m_anim->GetState("walk")->SetNormalizedTime(0.25);
    m_anim->Sample();
    EXPECT_NEAR(m_hips->localPosition().x, 0.25f, 1e-4f);
    // No frame has run, and only the original was sampled, so the copy keeps its halfway pose
    // while the original stands at a quarter.
    EXPECT_NEAR(copyHips->localPosition().x, 0.5f, 1e-4f);
}

// The player works on the same clip object that the test holds, so tracks added to it later are
// picked up on the next frame with no call to Rebind.
TEST_F(AnimationPose, AClipGivenMoreTracksAfterBindingDrivesThemToo) {
    ClipSpec spec{.name = "grow", .wrap = AnimationWrapMode::Loop};
    spec.moveFrom = spec.moveTo = Vec3(1.0f, 0.0f, 0.0f);
    auto clip = MakeClip(spec);
    m_anim->AddClip(clip);
    ASSERT_TRUE(m_anim->Play("grow"));
    // Binds the clip while it has a single track; without this frame the added tracks would simply
    // be part of the first binding.
    Step();
    ClipSpec head{.name = "head", .path = "joint_Hips/joint_Head"};
    head.moveFrom = head.moveTo = Vec3(0.0f, 5.0f, 0.0f);
    clip->nodeTracks.push_back(MakeClip(head)->nodeTracks[0]);
    // Only the track is taken from this helper clip, which is never added to the player.
    clip->blendShapeTracks.push_back(ShapeClip("", 2, 30.0f, 30.0f)->blendShapeTracks[0]);
    Step();
    EXPECT_EQ(m_hips->localPosition().x, 1.0f);
    EXPECT_EQ(m_head->localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(m_skin->GetBlendShapeWeight(2), 30.0f);
}

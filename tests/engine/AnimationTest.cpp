// The animation player: clip states by name, one playing at a time, positions on the scaled
// clock, looping and ending clips, and copies for cloned models.
#include <cmath>
#include <limits>

#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "tests/support/TestWorld.h"

class AnimationRun : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Step();  // a running world: the player is made and played between two frames
        m_node = engine::Node::Create("Hamster");
        m_anim = m_node->AddComponent<engine::Animation>();
        m_anim->AddClip("n_idle_01", 1.0, true);
        m_anim->AddClip("u_mating_01-f", 0.5, false);
    }
    engine::Node* m_node = nullptr;
    engine::Animation* m_anim = nullptr;
};

TEST_F(AnimationRun, PlayingAnUnknownClipChangesNothing) {
    ASSERT_TRUE(m_anim->Play("n_idle_01"));
    EXPECT_FALSE(m_anim->Play("no_such_clip"));
    EXPECT_TRUE(m_anim->IsPlaying("n_idle_01"));
    EXPECT_EQ(m_anim->GetState("no_such_clip"), nullptr);
    EXPECT_EQ(m_anim->GetClipCount(), 2);
}

TEST_F(AnimationRun, AClipThatDoesNotLoopEndsAtNormalizedTimeOne) {
    ASSERT_TRUE(m_anim->Play("u_mating_01-f"));
    Step(9);  // 0.3 s at 30 fps
    const engine::AnimationState* s = m_anim->GetState("u_mating_01-f");
    EXPECT_NEAR(s->normalizedTime(), 0.6, 1e-6);
    EXPECT_TRUE(m_anim->isPlaying());
    Step(9);
    EXPECT_DOUBLE_EQ(s->normalizedTime(), 1.0);
    EXPECT_FALSE(m_anim->isPlaying());
    ASSERT_TRUE(m_anim->Play("u_mating_01-f"));  // a new play starts from 0
    EXPECT_DOUBLE_EQ(s->normalizedTime(), 0.0);
}

TEST_F(AnimationRun, ALoopingClipCountsItsPassesAndPlayingAnotherStopsIt) {
    ASSERT_TRUE(m_anim->Play("n_idle_01"));
    Step(36);  // 1.2 s: past the end of the first pass
    EXPECT_NEAR(m_anim->GetState("n_idle_01")->normalizedTime(), 1.2, 1e-6);
    EXPECT_TRUE(m_anim->IsPlaying("n_idle_01"));
    m_anim->Play("u_mating_01-f");
    EXPECT_FALSE(m_anim->IsPlaying("n_idle_01"));
    Step(3);
    EXPECT_NEAR(m_anim->GetState("n_idle_01")->normalizedTime(), 1.2, 1e-6);  // held where it was
}

TEST_F(AnimationRun, SpeedAndTimeScaleDriveThePosition) {
    engine::AnimationState* s = m_anim->GetState("n_idle_01");
    s->speed = 2.0;
    engine().SetTimeScale(0.5);
    Step();  // the new scale holds from the next frame's time on
    m_anim->Play("n_idle_01");
    Step(6);  // 0.2 s real, 0.1 s scaled, twice as fast
    EXPECT_NEAR(s->time(), 0.2, 1e-6);
    s->speed = std::numeric_limits<double>::quiet_NaN();
    Step(3);
    EXPECT_NEAR(s->time(), 0.2, 1e-6);  // a speed that is no number stands still
}

TEST_F(AnimationRun, PositionsAndLengthsAreHeldToTheirRange) {
    engine::AnimationState* s = m_anim->AddClip("zero", 0.0);
    EXPECT_GT(s->length(), 0.0);
    s->SetNormalizedTime(0.5);
    EXPECT_TRUE(std::isfinite(s->normalizedTime()));
    const struct {
        const char* clip;
        double set;
        double normalized;
    } cases[] = {
        {"n_idle_01", 3.0, 3.0},      // a loop clip counts passes
        {"u_mating_01-f", 3.0, 1.0},  // a once clip ends at its end
        {"n_idle_01", -1.0, 0.0},
        {"u_mating_01-f", -0.5, 0.0},
        {"n_idle_01", std::numeric_limits<double>::infinity(), 0.0},
        {"u_mating_01-f", std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases) {
        engine::AnimationState* st = m_anim->GetState(c.clip);
        st->SetNormalizedTime(c.set);
        EXPECT_DOUBLE_EQ(st->normalizedTime(), c.normalized) << c.clip << " " << c.set;
    }
}

TEST_F(AnimationRun, ACloneTakesTheClipsAtTheirStart) {
    m_anim->GetState("n_idle_01")->speed = 0.5;
    m_anim->Play("n_idle_01");
    Step(3);
    engine::Node* copy = engine::Node::Instantiate(m_node);
    auto* anim = copy->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_NE(anim->GetState("n_idle_01"), nullptr);
    EXPECT_DOUBLE_EQ(anim->GetState("n_idle_01")->speed, 0.5);
    EXPECT_DOUBLE_EQ(anim->GetState("n_idle_01")->time(), 0.0);
    EXPECT_EQ(anim->GetState("n_idle_01")->wrapMode, engine::AnimationWrapMode::Loop);
    EXPECT_NE(anim->GetState("n_idle_01"), m_anim->GetState("n_idle_01"));
}

// The double tap on the hamster's body: the series of taps within a second, what is no tap, and
// the one-second flag the home loop reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "behaviour/FureaiEnterTouchControl.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"

namespace {

class DoubleTap : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* camNode = engine::Node::Create("Main Camera");
        camNode->SetTag(engine::Camera::kMainCameraTag);
        camNode->SetLocalPosition(engine::Vec3(0.0f, 0.0f, -10.0f));
        G::main_cam = engine::Ref<engine::Camera>(camNode->AddComponent<engine::Camera>());
        adult = Model("Adult", engine::Vec3(-2.0f, 0.0f, 0.0f));
        child = Model("Child", engine::Vec3(2.0f, 0.0f, 0.0f));
        G::child_animal = engine::Ref<engine::Node>(child);
        // Another collider of the hamster, not a body one, in front of the adult's head.
        engine::Node* other = engine::Node::Create("HamItem", adult);
        other->SetLocalPosition(engine::Vec3(0.0f, 2.0f, -1.0f));
        other->SetLayer(engine::Layers::NameToLayer("Ham"));
        other->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        otherPoint = At(other);
        control = engine::Node::Create("fureai")->AddComponent<FureaiEnterTouchControl>();
        G::set_fureai_tuto_done(true);
        Step();
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        TestWorld::TearDown();
    }
    // A model whose body collider "joint_Hips" sits on the hamster layer.
    engine::Node* Model(const char* name, engine::Vec3 at) {
        engine::Node* m = engine::Node::Create(name);
        m->SetPosition(at);
        engine::Node* hips = engine::Node::Create("joint_Hips", m);
        hips->SetLayer(engine::Layers::NameToLayer("Ham"));
        hips->AddComponent<engine::SphereCollider>()->radius = 0.6f;
        return m;
    }
    engine::Vec2 At(engine::Node* n) {
        const engine::Vec3 p = G::main_cam->WorldToScreenPoint(n->position());
        return engine::Vec2(p.x, p.y);
    }
    engine::Vec2 AdultPoint() { return At(adult); }
    engine::Vec2 ChildPoint() { return At(child); }
    void SetStep(double s) { dynamic_cast<engine::FakeClock&>(engine().clock()).step = s; }
    // A finger down in one frame (the tap's frame) and up in the next; the next frame begins
    // `gap` seconds after the tap.
    void TapThenWait(engine::Vec2 p, double gap) {
        engine::Input::Get().BeginTouch(0, p);
        Step();
        engine::Input::Get().EndTouch(0);
        SetStep(gap - 1.0 / 30.0);
        Step();
        SetStep(1.0 / 30.0);
    }
    // The same, but the gap passes in frames of 1/30 s.
    void TapThenFrames(engine::Vec2 p, int frames) {
        engine::Input::Get().BeginTouch(0, p);
        Step();
        engine::Input::Get().EndTouch(0);
        Step(frames - 1);
    }
    void Tap(engine::Vec2 p) { TapThenWait(p, 0.1); }

    engine::Node* adult = nullptr;
    engine::Node* child = nullptr;
    engine::Vec2 otherPoint{0.0f};
    FureaiEnterTouchControl* control = nullptr;
};

struct SeriesCase {
    const char* name;
    std::vector<double> gaps;        // seconds from each tap to the next
    std::vector<bool> kickAfterTap;  // the flag right after each tap
};

}  // namespace

TEST_F(DoubleTap, TapsWithinASecondMakeTheDoubleTap) {
    const SeriesCase cases[] = {
        {"one second", {1.0}, {false, true}},
        {"a hundredth more", {1.01}, {false, false}},
        {"alone, then a pair", {1.5, 0.5}, {false, false, true}},
        {"a new series after the long gap", {1.01, 0.2}, {false, false, true}},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<bool> seen;
        for (size_t i = 0; i < c.kickAfterTap.size(); ++i) {
            engine::Input::Get().BeginTouch(0, AdultPoint());
            Step();
            seen.push_back(control->m_kick_fureai);
            engine::Input::Get().EndTouch(0);
            const double gap = i < c.gaps.size() ? c.gaps[i] : 0.1;
            SetStep(gap - 1.0 / 30.0);
            Step();
            SetStep(1.0 / 30.0);
        }
        EXPECT_EQ(seen, c.kickAfterTap);
    }
}

TEST_F(DoubleTap, ThirtyFramesOfAThirtiethCountAsOneSecond) {
    TapThenFrames(AdultPoint(), 30);
    engine::Input::Get().BeginTouch(0, AdultPoint());
    Step();
    EXPECT_TRUE(control->m_kick_fureai);
    EXPECT_EQ(control->m_count, 2);
}

TEST_F(DoubleTap, AnotherColliderOfTheHamsterIsIgnoredAndKeepsTheSeries) {
    TapThenWait(AdultPoint(), 0.4);
    TapThenWait(otherPoint, 0.4);
    EXPECT_EQ(control->m_count, 1);
    EXPECT_FALSE(control->m_kick_fureai);
    engine::Input::Get().BeginTouch(0, AdultPoint());
    Step();
    EXPECT_TRUE(control->m_kick_fureai);
}

TEST_F(DoubleTap, HeldFingersTwoFingersAndAnUnofferedTutorialAreNoTap) {
    // A finger held on the hamster is one tap, however long it stays.
    engine::Input::Get().BeginTouch(0, AdultPoint());
    Step(20);
    EXPECT_EQ(control->m_count, 1);
    EXPECT_FALSE(control->m_kick_fureai);
    engine::Input::Get().EndTouch(0);
    Step(40);

    // Two fingers, twice.
    const int before = control->m_count;
    for (int i = 0; i < 2; ++i) {
        engine::Input::Get().BeginTouch(0, AdultPoint());
        engine::Input::Get().BeginTouch(1, ChildPoint());
        Step();
        engine::Input::Get().EndTouch(0);
        engine::Input::Get().EndTouch(1);
        Step(3);
    }
    EXPECT_EQ(control->m_count, before);
    EXPECT_FALSE(control->m_kick_fureai);

    // Before the tutorial has been offered.
    G::set_fureai_tuto_done(std::nullopt);
    Step(40);
    Tap(AdultPoint());
    Tap(AdultPoint());
    EXPECT_FALSE(control->m_kick_fureai);
    EXPECT_EQ(control->m_count, before);
}

TEST_F(DoubleTap, TheFlagHoldsOneSecondAndTapsMeanwhileDoNotCount) {
    Tap(AdultPoint());
    engine::Input::Get().BeginTouch(0, AdultPoint());
    Step();
    ASSERT_TRUE(control->m_kick_fureai);
    engine::Input::Get().EndTouch(0);
    // Nobody reads it: true through the second, with taps coming in.
    for (int f = 1; f < 30; ++f) {
        if (f % 6 == 0) engine::Input::Get().BeginTouch(0, AdultPoint());
        if (f % 6 == 1) engine::Input::Get().EndTouch(0);
        Step();
        ASSERT_TRUE(control->m_kick_fureai) << "frame " << f;
    }
    engine::Input::Get().EndTouch(0);
    Step();
    EXPECT_FALSE(control->m_kick_fureai);
    EXPECT_EQ(control->m_count, 2);
    // The next tap starts a series of its own.
    Step(2);
    Tap(AdultPoint());
    EXPECT_EQ(control->m_count, 1);
    EXPECT_FALSE(control->m_kick_fureai);
}

TEST_F(DoubleTap, TheSecondTapTellsWhetherItWasTheChild) {
    struct Case {
        const char* name;
        bool firstOnChild;
        bool secondOnChild;
    };
    for (const Case& c : {Case{"adult then child", false, true}, Case{"child then adult", true, false},
                          Case{"child twice", true, true}}) {
        SCOPED_TRACE(c.name);
        Step(45);
        Tap(c.firstOnChild ? ChildPoint() : AdultPoint());
        engine::Input::Get().BeginTouch(0, c.secondOnChild ? ChildPoint() : AdultPoint());
        Step();
        engine::Input::Get().EndTouch(0);
        ASSERT_TRUE(control->m_kick_fureai);
        EXPECT_EQ(control->m_is_child, c.secondOnChild);
    }
}

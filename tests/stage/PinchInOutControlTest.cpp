// The pinch detector and the effect camera on the fake clock, with fingers put on the glass by
// the input injector.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "stage/CameraStageEffectControl.h"
#include "stage/PinchInOutControl.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using Result = std::optional<bool>;

const Vec2 kCentre{375.0f, 667.0f};
// At this distance the fingers stand at x 275 and x 475.
constexpr float kStartDistance = 200.0f;

// Gives the three states as words, so a whole gesture can be compared as one list and a failure is
// readable.
std::string Text(const Result& r) { return r ? (*r ? "true" : "false") : "none"; }

}  // namespace

class Pinch : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        pinch = engine::Node::Create("stage")->AddComponent<PinchInOutControl>();
        Step(2);  // start and initialise
    }
    void TearDown() override {
        // The input is shared by the whole program, so fingers left down would reach into the next
        // test.
        engine::Input::Get().Clear();
        TestWorld::TearDown();
    }
    // Puts fingers 1 and 2 on either side of the centre, the distance apart.
    static void Place(float distance, bool begin) {
        engine::Input& in = engine::Input::Get();
        // Each finger takes half of the distance: at 203 they stand 101.5 to either side, and the
        // midpoint never moves.
        const Vec2 a = kCentre - Vec2(distance / 2.0f, 0.0f), b = kCentre + Vec2(distance / 2.0f, 0.0f);
        if (begin) {
            in.BeginTouch(1, a);
            in.BeginTouch(2, b);
        } else {
            in.MoveTouch(1, a);
            in.MoveTouch(2, b);
        }
    }
    // Both fingers land, then their distance changes by `step` each frame; the result after
    // the landing frame and after each of the frames.
    std::vector<std::string> Gesture(float step, int frames, bool thirdFinger = false) {
        std::vector<std::string> out;
        Place(kStartDistance, true);
        if (thirdFinger) engine::Input::Get().BeginTouch(3, Vec2(50.0f, 50.0f));
        Step();
        out.push_back(Text(pinch->m_bInOrOut));
        for (int i = 1; i <= frames; ++i) {
            // Computed from the start distance each time, so rounding does not add up over the
            // frames.
            Place(kStartDistance + step * static_cast<float>(i), false);
            // The third finger travels a different way, from (50, 50) to (87, 61) in the first
            // frame, so a result that took it into account could differ from the two-finger case.
            if (thirdFinger) engine::Input::Get().MoveTouch(3, Vec2(50.0f + 37.0f * i, 50.0f + 11.0f * i));
            Step();
            out.push_back(Text(pinch->m_bInOrOut));
        }
        return out;
    }

    PinchInOutControl* pinch = nullptr;
};

TEST_F(Pinch, TwoFingerGesturesGiveTheirDirectionFrameByFrame) {
    struct Case {
        const char* what;
        float step;
        bool third;
        std::vector<std::string> expected;  // the landing frame first
    };
    // Apart reads "false" and together "true". The creeping case adds up to 0.4, 0.8 and 1.2, and
    // only the third frame reports, so the distance is compared with a kept reference and not with
    // the previous frame.
    const Case cases[] = {
        {"held still", 0.0f, false, {"none", "none", "none", "none"}},
        {"apart by 3", 3.0f, false, {"none", "false", "false", "false"}},
        {"together by 3", -3.0f, false, {"none", "true", "true", "true"}},
        {"creeping apart by 0.4", 0.4f, false, {"none", "none", "none", "false"}},
        {"apart by 3 with a third finger", 3.0f, true, {"none", "false", "false", "false"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gesture(c.step, 3, c.third), c.expected) << c.what;
        // Lifting all fingers and stepping on must clear the result, or the next case would not
        // begin with "none".
        engine::Input::Get().Clear();
        Step(3);
        EXPECT_FALSE(pinch->m_bInOrOut.has_value()) << c.what;
    }
}

TEST_F(Pinch, LiftingAFingerClearsAtOnceAndTheNextGestureStartsAfresh) {
    // Two frames of 3 end at a distance of 206, with finger 1 at x 272, where it stays for the
    // rest of the test.
    ASSERT_EQ(Gesture(3.0f, 2).back(), "false");
    engine::Input::Get().EndTouch(2);
    Step();
    EXPECT_FALSE(pinch->m_bInOrOut.has_value());
    EXPECT_FLOAT_EQ(pinch->m_len, 0.0f);
    // Down again far wider than the old reference: held still it is no pinch.
    engine::Input::Get().BeginTouch(2, kCentre + Vec2(300.0f, 0.0f));
    Step();
    EXPECT_FALSE(pinch->m_bInOrOut.has_value());
    Step(2);
    EXPECT_FALSE(pinch->m_bInOrOut.has_value());
    // Finger 2 landed at x 675, 403 away from finger 1. Measured against the old reference this
    // would have read as moving apart, so the length must have been taken anew.
    EXPECT_GT(pinch->m_len, kStartDistance + 6.0f);
}

class EffectCamera : public TestWorld {};

TEST_F(EffectCamera, FollowsEveryZoomOfItsParentWithinOneFrame) {
    engine::Node* parentNode = engine::Node::Create("Main Camera");
    auto* parent = parentNode->AddComponent<engine::Camera>();
    engine::Node* fxNode = engine::Node::Create("EffectCamera", parentNode);
    auto* fx = fxNode->AddComponent<engine::Camera>();
    auto* sync = fxNode->AddComponent<CameraStageEffectControl>();
    // Starts away from the parent's value, so the match below cannot come from a shared default.
    fx->fieldOfView = 10.0f;
    Step(3);
    EXPECT_EQ(sync->m_pcam.get(), parent);
    EXPECT_EQ(sync->m_cam.get(), fx);
    EXPECT_FLOAT_EQ(fx->fieldOfView, parent->fieldOfView);
    // The lengths go up and down and include the small step from 35 to 36.4, so a sync that
    // ignored slight changes would fail.
    for (float focal : {35.0f, 36.4f, 80.0f, 25.0f, 120.0f}) {
        parent->SetFocalLength(focal);
        Step();
        EXPECT_FLOAT_EQ(fx->fieldOfView, parent->fieldOfView) << focal;
    }
}

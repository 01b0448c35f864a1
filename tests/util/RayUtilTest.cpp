/*
 * Checks which object lies under the pointer and how finger positions are read. The fixture places
 * a camera at z -10 and puts spheres straight ahead of it on the z axis, so a touch on the centre
 * of the screen points at them. Input calls are followed by Step, after which the new touch state
 * can be read.
 */
#include <optional>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "tests/support/TestWorld.h"
#include "util/InputTouchUtil.h"
#include "util/RayUtil.h"

namespace {

class RayUtilTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Fixes the centre used by TouchCentre: half of 750 by 1334 is (375, 667).
        engine::Screen::SetSize(750, 1334);
        engine::Node* n = engine::Node::Create("Main Camera");
        n->SetTag("MainCamera");
        n->SetPosition({0, 0, -10});
        cam = n->AddComponent<engine::Camera>();
    }

    // x and y stay 0 so that the sphere is in line with the camera; z alone sets its distance,
    // which is z + 10.
    engine::SphereCollider* Put(const char* name, const char* layer, float z) {
        engine::Node* n = engine::Node::Create(name);
        n->SetLayer(engine::Layers::NameToLayer(layer));
        n->SetPosition({0, 0, z});
        return n->AddComponent<engine::SphereCollider>();
    }

    // The finger on the centre of the screen, seen from the next frame.
    void TouchCentre() {
        engine::Input::Get().BeginTouch(0, {375, 667});
        Step();
    }

    engine::Camera* cam = nullptr;
};

}  // namespace

TEST_F(RayUtilTest, ToiletRayIsNotBlockedByOtherLayersAndEndsAt100Units) {
    // The hamster is 10 units from the camera and the mark 30, so the hamster covers it. Each
    // query still finds its own object, since other layers do not block the ray.
    Put("hamster", "Ham", 0);
    engine::SphereCollider* mark = Put("toilet_mark", "Toilet", 20);
    TouchCentre();
    auto hit = RayUtil::GetHitObject();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "toilet_mark");
    auto ham = RayUtil::GetHitObjectHam(cam);
    ASSERT_TRUE(ham);
    EXPECT_EQ(ham->node->name(), "hamster");

    mark->node()->SetPosition({0, 0, 95});  // 105 units from the camera
    EXPECT_FALSE(RayUtil::GetHitObject());
    // Now 95 units away and back within reach.
    mark->node()->SetPosition({0, 0, 85});
    EXPECT_TRUE(RayUtil::GetHitObject());
}

TEST_F(RayUtilTest, NoCameraOrAPointerBesideTheMarkHitsNothing) {
    Put("toilet_mark", "Toilet", 20);
    // A point near the corner, so the ray passes beside the mark.
    engine::Input::Get().BeginTouch(0, {10, 10});
    Step();
    EXPECT_FALSE(RayUtil::GetHitObject());
    cam->SetEnabled(false);
    EXPECT_FALSE(RayUtil::GetHitObject());
}

TEST_F(RayUtilTest, PlainRayTestUsesTheDefaultLayersAndLength) {
    Put("ignored", "Ignore Raycast", 0);
    Put("ball", "Default", 10);
    engine::RaycastHit hit;
    // The length 0 selects the default. The nearer sphere is skipped because of its layer. The
    // ball's centre is 20 units away and its radius 0.5, hence 19.5; the direction has length 5,
    // so it must be normalised for the distance to be in units.
    EXPECT_TRUE(RayUtil::IsHit({0, 0, -10}, {0, 0, 5}, 0, hit));
    EXPECT_EQ(hit.node->name(), "ball");
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // A length of 19 ends half a unit short of the ball's surface.
    EXPECT_FALSE(RayUtil::IsHit({0, 0, -10}, {0, 0, 1}, 19, hit));
    // A zero direction gives no ray and so no hit, whatever the length.
    EXPECT_FALSE(RayUtil::IsHit({0, 0, -10}, {0, 0, 0}, 0, hit));
}

TEST_F(RayUtilTest, TouchPositionNeedsExactlyOneFinger) {
    EXPECT_FALSE(InputTouchUtil::GetTouchPosition());
    std::optional<engine::Vec3> a, b;
    EXPECT_EQ(InputTouchUtil::ExGetTouchPos(a, b), 0);
    EXPECT_FALSE(a);

    engine::Input::Get().BeginTouch(0, {100, 200});
    Step();
    EXPECT_EQ(InputTouchUtil::GetTouchPosition(), engine::Vec3(100, 200, 0));
    EXPECT_EQ(InputTouchUtil::GetTouchPosition(engine::TouchPhase::Began), engine::Vec3(100, 200, 0));
    EXPECT_FALSE(InputTouchUtil::GetTouchPosition(engine::TouchPhase::Moved));

    engine::Input::Get().MoveTouch(0, {110, 190});
    Step();
    // The movement since the last frame: 110 - 100 and 190 - 200.
    EXPECT_EQ(InputTouchUtil::GetDeltaPosition(), engine::Vec3(10, -10, 0));
    EXPECT_EQ(InputTouchUtil::GetTouchPosition(engine::TouchPhase::Moved), engine::Vec3(110, 190, 0));

    engine::Input::Get().BeginTouch(1, {300, 400});
    Step();
    // With two fingers down, the single-finger queries give nothing instead of choosing one.
    EXPECT_FALSE(InputTouchUtil::GetTouchPosition());
    EXPECT_FALSE(InputTouchUtil::GetDeltaPosition());
    // A stale value, to show that the call below overwrites it. ExGetTouchPos returns the number
    // of fingers and fills its outputs in finger order.
    a = engine::Vec3(9);
    EXPECT_EQ(InputTouchUtil::ExGetTouchPos(a, b), 2);
    EXPECT_EQ(a, engine::Vec3(110, 190, 0));
    EXPECT_EQ(b, engine::Vec3(300, 400, 0));
}

// Turning and zooming the event hamster over the device camera's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "behaviour/AnimalEventControl.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "screens/UIAlbumControl.h"
#include "stage/ARCameraControl.h"
#include "stage/PinchInOutControl.h"
#include "tests/support/TestWorld.h"

// Builds a stage with the camera control, the touch and pinch components it works with, two event
// animals and an event camera, the latter three published through G. The helpers below write a
// switch or a touch and then step, so the control sees each change in a frame of its own.
class ARCameraControlTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Thresholds are given in reference units and scaled by the screen height. At 1334 the
        // start threshold comes to 50 pixels, the figure the drag distances in the tests are built
        // on; the last assertion of SetUp guards it.
        ScreenDef::_screenheight = 1334.0f;
        G::set_play_mode(PlayMode::PLAY);
        engine::Node* stage = engine::Node::Create("stage");
        player = stage->AddComponent<AnimalEventControl>();
        ar = stage->AddComponent<ARCameraControl>();
        // After the touch control, so a value a test writes is what the control reads.
        pinch = stage->AddComponent<PinchInOutControl>();
        parent = engine::Node::Create("event_animal");
        child = engine::Node::Create("child_event_animal");
        G::event_animal = engine::Ref<engine::Node>(parent);
        G::child_event_animal = engine::Ref<engine::Node>(child);
        cam = engine::Node::Create("EventCamera")->AddComponent<engine::Camera>();
        G::event_cam = engine::Ref<engine::Camera>(cam);
        Step(4);
        ASSERT_EQ(ARCameraControl::V, ar);
        ASSERT_FLOAT_EQ(ScreenDef::GetRowLengthFromRefSc(ARCameraControl::TH_START), 50.0f);
    }

    void TearDown() override {
        // A test that stops at a failed ASSERT never reaches its Up(), so both fingers are lifted
        // here before the next test starts.
        engine::Input::Get().EndTouch(1);
        engine::Input::Get().EndTouch(2);
        TestWorld::TearDown();
    }

    void On() {
        ar->camera_done = true;
        Step(2);
    }
    void Off() {
        ar->camera_done = false;
        Step(2);
    }
    void Down(float x, float y, int finger = 1) {
        engine::Input::Get().BeginTouch(finger, {x, y});
        Step();
    }
    void MoveTo(float x, float y, int finger = 1) {
        engine::Input::Get().MoveTouch(finger, {x, y});
        Step();
    }
    void Up(int finger = 1) {
        engine::Input::Get().EndTouch(finger);
        Step(2);
    }

    // The angle in degrees between the node's rotation and a turn of `yaw` about the vertical.
    static float OffYaw(const engine::Node* n, float yaw) {
        const engine::Quat want = engine::EulerToQuat({0.0f, yaw, 0.0f});
        // A quaternion and its negative are the same rotation, hence the fabs. The dot product is
        // the cosine of half the angle, hence the doubling, and min() keeps a value rounded to
        // just above 1 from making acos return NaN.
        const float dot = std::fabs(glm::dot(n->localRotation(), want));
        return glm::degrees(2.0f * std::acos(std::min(1.0f, dot)));
    }

    AnimalEventControl* player = nullptr;
    ARCameraControl* ar = nullptr;
    PinchInOutControl* pinch = nullptr;
    engine::Node* parent = nullptr;
    engine::Node* child = nullptr;
    engine::Camera* cam = nullptr;
};

TEST_F(ARCameraControlTest, ADragTurnsOnlyPastItsThresholdAndThenInSteps) {
    On();
    EXPECT_EQ(ar->target_animal.get(), parent);
    Down(300, 600);
    MoveTo(340, 600);
    EXPECT_LT(OffYaw(parent, 0.0f), 1e-3f) << "40 px turn nothing";
    // A pixel to the right turns by -0.1 degrees, so 51 pixels give -5.1. After that the distance
    // counts from the last turn: 355 is 4 pixels on and too little, while 357 is 6 pixels on and
    // adds -0.6.
    MoveTo(351, 600);
    EXPECT_LT(OffYaw(parent, -5.1f), 1e-2f) << "51 px turn by the whole distance at once";
    MoveTo(355, 600);
    EXPECT_LT(OffYaw(parent, -5.1f), 1e-2f) << "4 px wait";
    MoveTo(357, 600);
    EXPECT_LT(OffYaw(parent, -5.7f), 1e-2f) << "6 px since the last turn";
    Up();
}

TEST_F(ARCameraControlTest, TurnsAreNotLimited) {
    On();
    Down(100, 600);
    // OffYaw() compares orientations, not accumulated angles, so -400 degrees reads as -40. A stop
    // at one full turn would show up as 0.
    for (int x = 200; x <= 4100; x += 100) MoveTo(static_cast<float>(x), 600);
    // 4000 px: 400 degrees, which is 40 degrees past a full turn.
    EXPECT_LT(OffYaw(parent, -40.0f), 0.05f);
    Up();
}

TEST_F(ARCameraControlTest, ASecondFingerEndsTheDrag) {
    On();
    Down(300, 600);
    MoveTo(360, 600);
    ASSERT_LT(OffYaw(parent, -6.0f), 1e-2f);
    Down(500, 300, 2);
    // If the first finger were still dragging, this move alone would add 100 pixels, or 10
    // degrees.
    MoveTo(460, 600);
    MoveTo(600, 600);
    EXPECT_LT(OffYaw(parent, -6.0f), 1e-2f) << "two fingers turn nothing";
    Up(2);
    Up();
}

TEST_F(ARCameraControlTest, NoDragOutsidePlayModeOrWhileOff) {
    // The two conditions are tried one at a time: first the control is on but the mode is wrong,
    // then the mode is right but the control is off. Either drag is 100 pixels, twice the start
    // threshold.
    G::set_play_mode(PlayMode::TUTORIAL);
    On();
    Down(300, 600);
    MoveTo(400, 600);
    Up();
    G::set_play_mode(PlayMode::PLAY);
    Off();
    Down(300, 600);
    MoveTo(400, 600);
    Up();
    EXPECT_LT(OffYaw(parent, 0.0f), 1e-3f);
}

TEST_F(ARCameraControlTest, TheTargetIsChosenAnewAfterOffAndOn) {
    On();
    EXPECT_EQ(ar->target_animal.get(), parent);
    // A new album type has no effect while the control stays on. Switching off sets is_first again
    // and clears zoom_func, and the next switch-on reads the type and picks the child.
    UIAlbumControl::m_type = LogicUtil::AlbumType::Child;
    Step(3);
    EXPECT_EQ(ar->target_animal.get(), parent) << "kept while on";
    Off();
    EXPECT_TRUE(ar->is_first);
    EXPECT_FALSE(ar->zoom_func);
    On();
    EXPECT_EQ(ar->target_animal.get(), child);
    Down(300, 600);
    MoveTo(360, 600);
    EXPECT_LT(OffYaw(child, -6.0f), 1e-2f);
    EXPECT_LT(OffYaw(parent, 0.0f), 1e-3f);
    Up();
}

TEST_F(ARCameraControlTest, FamilyTurnsNothingButThePinchStillZooms) {
    // This first round gives the control a target, which the Family round then has to keep.
    On();
    Off();
    UIAlbumControl::m_type = LogicUtil::AlbumType::Family;
    On();
    EXPECT_EQ(ar->target_animal.get(), parent) << "Family keeps the target it had";
    Down(300, 600);
    MoveTo(400, 600);
    EXPECT_LT(OffYaw(parent, 0.0f), 1e-3f);
    Up();

    const float f0 = cam->focalLength();
    // The limits are set wide around the present focal length so that the single zoom step is not
    // clamped.
    player->eventcam_limitmin = f0 * 0.5f;
    player->eventcam_limitmax = f0 * 2.0f;
    player->arwork.bArScene = true;
    // True shrinks the focal length, here by 4 percent in one frame; false lengthens it, and an
    // empty value leaves it alone.
    pinch->m_bInOrOut = true;
    Step();
    EXPECT_NEAR(cam->focalLength(), f0 * 0.96f, 1e-3f * f0);
}

TEST_F(ARCameraControlTest, ThePinchKeepsTheFocalLengthWithinTheLimits) {
    On();
    const float f0 = cam->focalLength();
    player->eventcam_limitmin = f0 * 0.8f;
    player->eventcam_limitmax = f0 * 1.2f;
    pinch->m_bInOrOut = true;
    Step(3);
    EXPECT_NEAR(cam->focalLength(), f0, 1e-4f * f0) << "no zoom outside the camera view";
    player->arwork.bArScene = true;
    const struct {
        bool closing;
        float limit;
    } cases[] = {{true, 0.8f}, {false, 1.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        // At about 4 percent a frame the lower limit is met after some six frames, and the
        // remaining ones push against it. The second case starts from that lower limit and has to
        // travel up to the other one.
        for (int i = 0; i < 60; ++i) {
            // Written again before each frame so that the result does not depend on what the pinch
            // component left in the flag.
            pinch->m_bInOrOut = c.closing;
            Step();
            ASSERT_GE(cam->focalLength(), f0 * 0.8f - 1e-3f);
            ASSERT_LE(cam->focalLength(), f0 * 1.2f + 1e-3f);
        }
        EXPECT_NEAR(cam->focalLength(), f0 * c.limit, 1e-3f * f0);
    }
    pinch->m_bInOrOut.reset();
    const float held = cam->focalLength();
    Step(3);
    EXPECT_EQ(cam->focalLength(), held) << "no pinch, no zoom";
}

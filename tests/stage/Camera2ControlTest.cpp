// The in-game camera on the fake clock: its views, the zoom, the free camera's drag and the
// hamster camera's following, with fingers put on the glass by the input injector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "data/SettingIni.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/AnimalUnit.h"
#include "stage/Cage3CreateControl.h"
#include "stage/Camera2Control.h"
#include "stage/PinchInOutControl.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using MODE = Camera2Control::MODE;

constexpr float kEps = 1e-3f;

}  // namespace

// The stage's main camera, the cage's roof, a hamster and the camera component on the home
// screen with stage touch on, in play.
class Camera2World : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ScreenDef::screen_width(750.0f);
        ScreenDef::screen_height(1334.0f);
        G::set_play_mode(PlayMode::PLAY);
        G::touch_control_onoff = true;
        G::current_ui_push("UIHomeControl");
        engine::Node* stage = engine::Node::Create("stage");
        cam = engine::Node::Create("Main Camera", stage)->AddComponent<engine::Camera>();
        G::main_cam = cam;
        cage = stage->AddComponent<Cage3CreateControl>();
        cage->m_roof = engine::Node::Create("roof", stage);
        // The unit reads the hamster's place from the control point below "All_Ctrl".
        hamster = engine::Node::Create("hamster", stage);
        point = engine::Node::Create("point", engine::Node::Create(AnimalUnit::kAllCtrl, hamster));
        hamster->AddComponent<AnimalUnit>();
        G::main_animal = hamster;
        SetHamster(Vec3(1.0f, 0.0f, -1.0f));
        control = stage->AddComponent<Camera2Control>();
        Step(2);  // start and initialise
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        TestWorld::TearDown();
    }

    engine::Node* camNode() const { return cam->node(); }
    Vec3 Pos() const { return camNode()->position(); }
    Vec3 Angles() const { return camNode()->eulerAngles(); }
    float Focal() const { return cam->focalLength(); }
    // Moves the control point; the unit takes it at the end of the frame.
    void SetHamster(const Vec3& p) { point->SetPosition(p); }

    // One finger down at from, moving by step each frame for the frames, then lifted; the
    // camera's x after every frame, the touch-down frame first.
    std::vector<float> Drag(Vec2 from, Vec2 step, int frames) {
        engine::Input& in = engine::Input::Get();
        std::vector<float> xs;
        in.BeginTouch(1, from);
        Step();
        xs.push_back(Pos().x);
        for (int i = 1; i <= frames; ++i) {
            in.MoveTouch(1, from + step * static_cast<float>(i));
            Step();
            xs.push_back(Pos().x);
        }
        in.EndTouch(1);
        Step(2);
        return xs;
    }
    // Starts the view after the main flow's set-up and lets its first pass run.
    void InitIn(MODE m) {
        SettingsSaves::set_CAMERA_MODE(m);
        control->init_cam();
        Step(3);
    }

    engine::Camera* cam = nullptr;
    Cage3CreateControl* cage = nullptr;
    engine::Node* hamster = nullptr;
    engine::Node* point = nullptr;
    Camera2Control* control = nullptr;
};

TEST_F(Camera2World, NextModeGoesRoundTheThreeViewsAndNeverToNone) {
    const MODE expected[] = {MODE::NESTCAM, MODE::HAMCAM, MODE::FREECAM, MODE::NESTCAM};
    control->m_mode = MODE::FREECAM;
    for (MODE m : expected) {
        control->NextMode();
        EXPECT_EQ(control->m_mode, m);
    }
    control->m_mode = MODE::NONE;
    control->NextMode();
    EXPECT_EQ(control->m_mode, MODE::FREECAM);
}

TEST_F(Camera2World, TheFirstPassAfterInitResetsAndSavesOnceEvenForTheSameView) {
    control->m_mode = MODE::FREECAM;
    SettingsSaves::set_CAMERA_MODE(MODE::FREECAM);
    control->init_cam();
    EXPECT_EQ(control->m_smode, MODE::NONE);
    camNode()->SetPosition(Vec3(7.0f, 7.0f, 7.0f));  // the reset must put it back
    const int saves = PlayerPrefsUtil::saveCount();
    Step(5);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    const Vec3 home = SettingIni::camera_play_pos();
    EXPECT_NEAR(glm::length(Pos() - home), 0.0f, kEps);
    EXPECT_NEAR(Focal(), SettingIni::camera_play_fov(), kEps);
    // It looks at the focus point straight on.
    EXPECT_NEAR(Angles().y, 180.0f, 0.01f);
    EXPECT_NEAR(Angles().x, glm::degrees(std::atan2(home.y - 1.5f, home.z)), 0.01f);
    EXPECT_TRUE(cage->is_show_roof());
}

TEST_F(Camera2World, TheNestViewHoldsItsPoseWithoutRoofOrZoom) {
    InitIn(MODE::NESTCAM);
    EXPECT_NEAR(glm::length(Pos() - Camera2Control::NCAM_pos), 0.0f, kEps);
    EXPECT_NEAR(Angles().x, 78.77f, 0.01f);
    EXPECT_NEAR(Angles().y, 180.0f, 0.01f);
    EXPECT_NEAR(Focal(), 80.0f, kEps);
    EXPECT_FALSE(cage->is_show_roof());
    EXPECT_EQ(SettingsSaves::CAMERA_MODE(), MODE::NESTCAM);
    for (int code : {1, 2}) {
        control->Zoom(code);
        EXPECT_NEAR(Focal(), 80.0f, kEps) << code;
    }
    // Moved away, it is back on the pose by the next pass.
    camNode()->SetPosition(Vec3(0.0f, 1.0f, 2.0f));
    camNode()->SetLocalEulerAngles(Vec3(5.0f, 90.0f, 0.0f));
    Step(3);
    EXPECT_NEAR(glm::length(Pos() - Camera2Control::NCAM_pos), 0.0f, kEps);
    EXPECT_NEAR(Angles().y, 180.0f, 0.01f);
}

TEST_F(Camera2World, BackFromTheNestTheFreeViewKeepsItsOwnFocalLength) {
    InitIn(MODE::FREECAM);
    for (int i = 0; i < 5; ++i) control->Zoom(1);
    const float zoomed = Focal();
    ASSERT_GT(zoomed, SettingIni::camera_play_fov());
    Step(2);  // a pass in the same view remembers it
    control->NextMode();
    Step(3);
    EXPECT_NEAR(Focal(), 80.0f, kEps);
    EXPECT_FALSE(cage->is_show_roof());
    control->m_mode = MODE::FREECAM;
    Step(3);
    EXPECT_NEAR(Focal(), zoomed, kEps);
    EXPECT_TRUE(cage->is_show_roof());
}

TEST_F(Camera2World, NoPassRunsWithoutStageTouchOrOffTheHomeScreen) {
    InitIn(MODE::FREECAM);
    struct Case {
        bool touch;
        const char* screen;
    };
    for (const Case c : {Case{false, "UIHomeControl"}, Case{true, "UIShopControl"}, Case{true, "UISpecialControl"}}) {
        G::touch_control_onoff = c.touch;
        G::current_ui_clrset(c.screen);
        control->m_mode = MODE::NESTCAM;
        const int saves = PlayerPrefsUtil::saveCount();
        Step(4);
        EXPECT_EQ(control->m_smode, MODE::FREECAM) << c.screen;
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves) << c.screen;
        const std::vector<float> xs = Drag(Vec2(375.0f, 667.0f), Vec2(10.0f, 0.0f), 10);
        EXPECT_FLOAT_EQ(xs.back(), xs.front()) << c.screen;
        control->m_mode = MODE::FREECAM;
    }
}

TEST_F(Camera2World, UnderTheSpecialMenuTheHamsterViewFollowsButTakesNoTouch) {
    InitIn(MODE::HAMCAM);
    G::current_ui_clrset("UISpecialControl");
    SetHamster(Vec3(-2.0f, 0.5f, 1.0f));
    Step(2);
    EXPECT_NEAR(Pos().x, -2.0f, kEps);
    const std::vector<float> xs = Drag(Vec2(375.0f, 667.0f), Vec2(0.0f, 10.0f), 12);
    for (float x : xs) EXPECT_NEAR(x, -2.0f, kEps);
    const float pitch = Angles().x;
    EXPECT_NEAR(Pos().z, 1.0f + 9.0f * std::cos(glm::radians(pitch)), kEps);
}

TEST_F(Camera2World, ZoomStepsAreTwoPercentFourWhilePinchingAndStayInTheViewsRange) {
    engine::Node* pinchNode = engine::Node::Create("pinch");
    auto* pinch = pinchNode->AddComponent<PinchInOutControl>();
    Step(2);
    ASSERT_EQ(PinchInOutControl::V, pinch);
    struct Case {
        int code;
        bool pinching;
        float percent;
    };
    InitIn(MODE::FREECAM);
    for (const Case c : {Case{1, false, 2.0f}, Case{2, false, -2.0f}, Case{1, true, 4.0f}, Case{2, true, -4.0f},
                         Case{0, false, 0.0f}, Case{3, true, 0.0f}, Case{7, false, 0.0f}}) {
        cam->SetFocalLength(50.0f);
        pinch->m_bInOrOut = c.pinching ? std::optional<bool>(true) : std::nullopt;
        control->Zoom(c.code);
        EXPECT_NEAR(Focal(), 50.0f * (1.0f + c.percent / 100.0f), kEps) << c.code << c.pinching;
    }
    pinch->m_bInOrOut.reset();
    struct Range {
        MODE mode;
        float low, high;
    };
    for (const Range r : {Range{MODE::FREECAM, 25.0f, 120.0f}, Range{MODE::HAMCAM, 30.0f, 120.0f}}) {
        control->m_mode = r.mode;
        cam->SetFocalLength(100.0f);
        for (int i = 0; i < 40; ++i) control->Zoom(1);
        EXPECT_NEAR(Focal(), r.high, kEps);
        for (int i = 0; i < 200; ++i) control->Zoom(2);
        EXPECT_NEAR(Focal(), r.low, kEps);
    }
}

TEST_F(Camera2World, AFreeDragStartsPastFiftyPixelsWithItsWholeDistance) {
    InitIn(MODE::FREECAM);
    const float x0 = Pos().x;
    // Lifted at 40 pixels: nothing.
    std::vector<float> xs = Drag(Vec2(300.0f, 600.0f), Vec2(4.0f, 0.0f), 10);
    for (float x : xs) EXPECT_FLOAT_EQ(x, x0);
    // 6 pixels a frame: at the 54th pixel the whole 54 move it, then the next 6.
    xs = Drag(Vec2(300.0f, 600.0f), Vec2(6.0f, 0.0f), 10);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(xs[i], x0) << i;
    EXPECT_NEAR(xs[9] - x0, 0.54f, kEps);
    EXPECT_NEAR(xs[10] - xs[9], 0.06f, kEps);
    EXPECT_EQ(control->m_cmm, Camera2Control::CAMMOVEMODE::MOVE);
}

TEST_F(Camera2World, AtTheEndOfThePanTheDragSwingsWithinTheYawLimitsAndPansAgainInside) {
    G::set_cage_id(CageID::a);
    InitIn(MODE::FREECAM);
    // Steps of 60 pixels: 0.6 each, the sixth passes the end of the range.
    Drag(Vec2(100.0f, 600.0f), Vec2(60.0f, 0.0f), 6);
    EXPECT_NEAR(Pos().x, 3.0f, kEps);
    EXPECT_EQ(control->m_cmm, Camera2Control::CAMMOVEMODE::ROTATE);
    // Further right it swings around the end of the range, never past the limit.
    float maxYaw = 0.0f;
    engine::Input& in = engine::Input::Get();
    in.BeginTouch(1, Vec2(100.0f, 600.0f));
    Step();
    for (int i = 1; i <= 40; ++i) {
        in.MoveTouch(1, Vec2(100.0f + 10.0f * i, 600.0f));
        Step();
        maxYaw = std::max(maxYaw, Angles().y);
        EXPECT_GE(Angles().y, 150.0f - kEps);
        EXPECT_LE(Angles().y, 210.0f + kEps);
    }
    in.EndTouch(1);
    Step(2);
    EXPECT_GT(maxYaw, 180.5f);
    EXPECT_GT(Pos().x, 3.0f);
    // Swung back into the range it faces straight on and pans.
    Drag(Vec2(700.0f, 600.0f), Vec2(-40.0f, 0.0f), 16);
    EXPECT_EQ(control->m_cmm, Camera2Control::CAMMOVEMODE::MOVE);
    EXPECT_NEAR(Angles().y, 180.0f, 0.01f);
    EXPECT_LT(Pos().x, 3.0f);
}

TEST_F(Camera2World, TouchesOnTheUiInTheTutorialOrWithTwoFingersMoveNothing) {
    InitIn(MODE::FREECAM);
    const float x0 = Pos().x;
    // A raycast target in the middle of the screen.
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    engine::Node* button = engine::Node::Create("Image", canvas);
    button->AddComponent<engine::RectTransform>()->sizeDelta = Vec2(200.0f, 200.0f);
    button->AddComponent<engine::Image>();
    engine::Canvas::ForceUpdateCanvases();
    // It slides off the element and on: still the UI's touch.
    EXPECT_FLOAT_EQ(Drag(Vec2(375.0f, 667.0f), Vec2(8.0f, 0.0f), 30).back(), x0);
    engine::Node::DestroyImmediate(canvas);

    G::set_play_mode(PlayMode::TUTORIAL);
    EXPECT_FLOAT_EQ(Drag(Vec2(375.0f, 667.0f), Vec2(8.0f, 0.0f), 20).back(), x0);
    G::set_play_mode(PlayMode::PLAY);

    engine::Input& in = engine::Input::Get();
    in.BeginTouch(1, Vec2(100.0f, 600.0f));
    in.BeginTouch(2, Vec2(600.0f, 600.0f));
    Step();
    for (int i = 1; i <= 20; ++i) {
        in.MoveTouch(1, Vec2(100.0f + 8.0f * i, 600.0f));
        Step();
    }
    EXPECT_FLOAT_EQ(Pos().x, x0);
}

TEST_F(Camera2World, TheHamsterViewFollowsEveryFrameAndTheTutorialKeepsItAside) {
    InitIn(MODE::HAMCAM);
    for (const Vec3 p : {Vec3(1.0f, 0.5f, -1.0f), Vec3(-2.5f, 0.5f, 2.0f), Vec3(0.3f, 0.5f, 0.0f)}) {
        SetHamster(p);
        Step(2);
        EXPECT_NEAR(Pos().x, p.x, kEps);
        EXPECT_NEAR(Pos().z, p.z + 9.0f * std::cos(glm::radians(Angles().x)), kEps);
    }
    G::set_play_mode(PlayMode::TUTORIAL);
    SetHamster(Vec3(1.0f, 0.5f, 0.0f));
    Step(2);
    EXPECT_NEAR(Pos().x, 1.0f + 4.2f, kEps);
    control->m_isstop = true;
    SetHamster(Vec3(-1.0f, 0.5f, 0.0f));
    Step(2);
    EXPECT_NEAR(Pos().x, 1.0f + 4.2f, kEps);
}

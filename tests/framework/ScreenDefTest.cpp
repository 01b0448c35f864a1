/*
 * Checks how a physical screen is mapped to the 750 x 1334 reference space and how cameras, debug
 * buttons, windows and input carets use or adjust such geometry. ScreenDef keeps its results in
 * static members and recomputes them when a size is written, once both sizes are known. The tests
 * therefore set the sizes first and then read the results or call the conversions. Tests that
 * involve nodes run in a TestWorld, where Step lets the components start and update; the others
 * are plain arithmetic.
 */
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/CameraScaler.h"
#include "framework/FixInputFieldCaret.h"
#include "framework/GuiUtil.h"
#include "framework/ScreenCalcControl.h"
#include "framework/ScreenDef.h"
#include "framework/StretchWIndowUI.h"
#include "tests/support/TestWorld.h"

using ScreenGeometry = TestWorld;

namespace {

// Height first, then width, as the start-up sets them.
void SetScreen(float w, float h) {
    // With an older width still stored, this write already recomputes, so the results fit the new
    // screen only after the second write.
    ScreenDef::screen_height(h);
    ScreenDef::screen_width(w);
}

}  // namespace

TEST(ScreenDef, ScreenShapesGiveTheirReferenceSpaces) {
    // The ref sizes are the usable space, the mask sizes the space including side bars. vx and vw
    // are the camera's horizontal viewport as fractions of the screen, and ortho is half the
    // reference height.
    struct Case {
        float w, h;
        float refW, refH, maskW, maskH;
        float vx, vw;
        float ortho;
        bool bars;
    };
    // Tall screens keep width 750 and grow in height: 750 * 2436 / 1125 = 1624. Wider ones keep
    // height 1334 and grow in width: 1080 * 1334 / 1920 = 750.375. Above 1000 the width is capped
    // and bars fill the rest: 1536 * 1334 / 2048 = 1000.5, so the view is 1000 / 1000.5 = 0.9995
    // wide and starts at half the remainder, 0.00025.
    const Case cases[] = {
        {750, 1334, 750, 1334, 750, 1334, 0, 1, 667, false},
        {1080, 1920, 750.375f, 1334, 750.375f, 1334, 0, 1, 667, false},
        {1125, 2436, 750, 1624, 750, 1624, 0, 1, 812, false},
        {1536, 2048, 1000, 1334, 1000.5f, 1334, 0.00025f, 0.9995f, 667, true},
        {1200, 1200, 1000, 1334, 1334, 1334, 0.12519f, 0.74963f, 667, true},
        {1000, 1334, 1000, 1334, 1000, 1334, 0, 1, 667, false},  // exactly 1000 wide: no bars
        {751, 1334, 751.0f * 1334 / 1334, 1334, 751, 1334, 0, 1, 667, false},
    };
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_FLOAT_EQ(ScreenDef::reference_width, c.refW) << at;
        EXPECT_FLOAT_EQ(ScreenDef::reference_height, c.refH) << at;
        EXPECT_FLOAT_EQ(ScreenDef::reference_with_mask_width, c.maskW) << at;
        EXPECT_FLOAT_EQ(ScreenDef::reference_with_mask_height, c.maskH) << at;
        // The table holds rounded quotients, so these two are compared with a tolerance.
        EXPECT_NEAR(ScreenDef::view_x, c.vx, 1e-5f) << at;
        EXPECT_EQ(ScreenDef::view_y, 0.0f) << at;
        EXPECT_NEAR(ScreenDef::view_width, c.vw, 1e-5f) << at;
        EXPECT_EQ(ScreenDef::view_height, 1.0f) << at;
        EXPECT_FLOAT_EQ(ScreenDef::orthographicSize, c.ortho) << at;
        EXPECT_EQ(ScreenDef::bHMask, c.bars) << at;
        EXPECT_FALSE(ScreenDef::bVMask) << at;
    }
}

// Two pixels more than the reference are enough to choose the branch for tall screens: the height
// grows to 1336 and the camera size is half of that.
TEST(ScreenDef, SlightlyTallerThanTheReferenceKeepsWidth750) {
    SetScreen(750, 1336);
    EXPECT_FLOAT_EQ(ScreenDef::reference_width, 750);
    EXPECT_FLOAT_EQ(ScreenDef::reference_height, 1336);
    EXPECT_FLOAT_EQ(ScreenDef::orthographicSize, 668);
}

TEST(ScreenDef, NothingIsComputedUntilBothSizesAreSet) {
    ScreenDef::screen_height(2048);
    EXPECT_EQ(ScreenDef::screen_height(), 2048);
    // With the height alone the reference width still has its default, and no bars are decided.
    EXPECT_EQ(ScreenDef::reference_width, 750);
    EXPECT_FALSE(ScreenDef::bHMask);
    ScreenDef::screen_width(1536);
    EXPECT_TRUE(ScreenDef::bHMask);
    // A later write of one size recomputes with the other as stored.
    ScreenDef::screen_height(2732);
    EXPECT_FALSE(ScreenDef::bHMask);
    // 1536 * 1334 / 2732 is about 750.01, just wide enough to keep the height at 1334 and far
    // below the limit for bars.
    EXPECT_FLOAT_EQ(ScreenDef::reference_width, 1536.0f * 1334 / 2732);
}

TEST(ScreenDef, LengthConversionsFollowTheScreenShape) {
    SetScreen(1080, 1920);
    EXPECT_FLOAT_EQ(ScreenDef::GetRealSize(750.375f), 1080);  // by the width
    SetScreen(1536, 2048);
    // Scaling by the capped width would give 1334 * 1536 / 1000, about 2049, instead of 2048.
    EXPECT_FLOAT_EQ(ScreenDef::GetRealSize(1334), 2048);  // by the height, with bars
    // Position and size are scaled alike, by 2048 / 1334, so 667 becomes 1024 in both places.
    const engine::Rect r = ScreenDef::GetRealSize(engine::Rect{0, 667, 1334, 667});
    EXPECT_EQ(r, (engine::Rect{0, 1024, 2048, 1024}));
    EXPECT_FLOAT_EQ(ScreenDef::GetRowLengthFromRefSc(667), 1024);
    EXPECT_FLOAT_EQ(ScreenDef::GetRefScLengt(1024), 667);
    EXPECT_EQ(ScreenDef::screen_center(), engine::Vec2(768, 1024));
    EXPECT_EQ(ScreenDef::screen_top_center(), engine::Vec2(768, 0));
}

TEST_F(ScreenGeometry, ReferencePositionsComeFromTheUICamera) {
    // The engine's screen and ScreenDef store their sizes separately, so both are set to the same
    // values.
    engine::Screen::SetSize(1080, 1920);
    SetScreen(1080, 1920);
    auto* cam = engine::Node::Create("UICamera")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = ScreenDef::orthographicSize;
    cam->node()->SetPosition({0, 0, -100});
    ScreenDef::ui_cam = cam;
    // Top left of the screen is (0, 0) in reference units, the centre is the middle.
    const engine::Vec2 tl = ScreenDef::GetRefScpos({0, 1920});
    EXPECT_NEAR(tl.x, 0, 1e-2f);
    EXPECT_NEAR(tl.y, 0, 1e-2f);
    const engine::Vec2 mid = ScreenDef::GetRefScpos({540, 960});
    // 540 * 1334 / 1920 = 375.1875. Reference y runs down from the top, while the pixel position
    // runs up from the bottom.
    EXPECT_NEAR(mid.x, 375.1875f, 1e-2f);
    EXPECT_NEAR(mid.y, 667, 1e-2f);
    // UI positions start at the centre with y up, so the bottom right pixel is half the width to
    // the right and 667 down. The depth is 0 although the camera stands at -100.
    const engine::Vec3 ui = ScreenDef::GetUIPos({1080, 0});
    EXPECT_NEAR(ui.x, 375.1875f, 1e-2f);
    EXPECT_NEAR(ui.y, -667, 1e-2f);
    EXPECT_EQ(ui.z, 0.0f);

    engine::Input::Get().BeginTouch(0, {540, 960});
    Step();
    EXPECT_NEAR(ScreenDef::GetRefScposFromInput().y, 667, 1e-2f);
    // Without the camera the same arithmetic stands in for it.
    ScreenDef::ui_cam = nullptr;
    EXPECT_NEAR(ScreenDef::GetRefScpos({0, 1920}).x, 0, 1e-2f);
    // The touch begun above is still down in the middle of the screen, which is x = 0 in UI units.
    EXPECT_NEAR(ScreenDef::GetUIPosFromInput().x, 0, 1e-2f);
}

TEST(ScreenCalc, MachineRunsToItsEndInOneCall) {
    ScreenCalcControl calc(1536, 2048);
    // No frames are needed: Run drives the machine through its states until it has ended.
    calc.Run();
    EXPECT_TRUE(calc.IsEnd());
    EXPECT_TRUE(calc.m_HMask);
    EXPECT_FALSE(calc.m_VMask);
    EXPECT_FLOAT_EQ(calc.m_refwm_width, 1000.5f);
    EXPECT_FLOAT_EQ(calc.m_ref_width, 1000);
    EXPECT_FALSE(calc.HasNextState());
    // A machine never started has no state to run.
    ScreenCalcControl idle(750, 1334);
    idle.Update();
    EXPECT_FALSE(idle.IsEnd());
}

TEST_F(ScreenGeometry, GuiRectanglesAreCentredAndFlipped) {
    engine::Screen::SetSize(640, 1136);
    SetScreen(640, 1136);
    const engine::Rect r = GuiUtil::GetButtonRect({100, 200}, 50, 20);
    // Offsets count from the screen centre with y up, and the result has y down: 320 + 100 = 420
    // and 568 - 200 = 368. The offset gives the corner, not the middle, of the button.
    EXPECT_EQ(r, (engine::Rect{420, 368, 50, 20}));
    engine::Screen::SetSize(1280, 2272);  // twice the reference
    EXPECT_EQ(GuiUtil::GetButtonRect({100, 200}, 50, 20), (engine::Rect{840, 736, 100, 40}));
    // The order is up, right, down, left, centre, each one button size away from the middle.
    const auto four = GuiUtil::Get4DirButtons({0, 0}, 10, 10);
    EXPECT_EQ(four[0], GuiUtil::GetButtonRect({0, 10}, 10, 10));
    EXPECT_EQ(four[1], GuiUtil::GetButtonRect({10, 0}, 10, 10));
    EXPECT_EQ(four[2], GuiUtil::GetButtonRect({0, -10}, 10, 10));
    EXPECT_EQ(four[3], GuiUtil::GetButtonRect({-10, 0}, 10, 10));
    EXPECT_EQ(four[4], GuiUtil::GetButtonRect({0, 0}, 10, 10));
    // Only y is flipped, 2272 - 100 = 2172, without scaling. The second form flips against the
    // given height instead of the screen's.
    EXPECT_EQ(GuiUtil::ConvertInputPosition({5, 100}), engine::Vec2(5, 2172));
    EXPECT_EQ(GuiUtil::ConvertInputPosition({5, 100}, 500.0f), engine::Vec2(5, 400));

    SetScreen(1536, 2048);
    const engine::Rect c = GuiUtil::GetCenterRectOnScreen(200, 100);
    // Centred in the 1000 wide usable space, (1000 - 200) / 2 = 400, and then scaled to pixels.
    // The engine's screen still has the earlier size, so this result rests on ScreenDef.
    EXPECT_FLOAT_EQ(c.x, 400 * 2048.0f / 1334);
    EXPECT_FLOAT_EQ(c.y, 617 * 2048.0f / 1334);
    EXPECT_FLOAT_EQ(c.width, 200 * 2048.0f / 1334);
}

TEST_F(ScreenGeometry, MirroringCameraInvertsCullingOnlyForAnOddNumberOfFlips) {
    auto* cam = engine::Node::Create("Cam")->AddComponent<engine::Camera>();
    auto* scaler = cam->node()->AddComponent<CameraScaler>();
    Step();
    EXPECT_EQ(scaler->m_camera.get(), cam);
    struct Case {
        engine::Vec3 scale;
        bool inverted;
    };
    for (const Case& c :
         {Case{{1, -1, 1}, true}, Case{{-1, -1, 1}, false}, Case{{1, 1, 1}, false}, Case{{-1, 1, 1}, true}}) {
        scaler->scale = c.scale;
        bool during = false;
        // The flag is read inside the callback because it is set just for the time of the drawing
        // and is back to false afterwards. Two flips cancel each other: -1 * -1 keeps the winding
        // of the triangles.
        cam->Render([&](engine::Camera&) { during = engine::Camera::invertCulling; });
        EXPECT_EQ(during, c.inverted) << c.scale.x << "," << c.scale.y;
        EXPECT_FALSE(engine::Camera::invertCulling);
        // The scale is multiplied on the right of the default projection, starting from the
        // default each time, so the scales of earlier rounds do not add up.
        const engine::Mat4 want = cam->DefaultProjectionMatrix() * glm::scale(engine::Mat4(1.0f), c.scale);
        EXPECT_EQ(cam->projectionMatrix(), want);
    }
    // Upside down: a point above the axis lands below the centre.
    scaler->scale = {1, -1, 1};
    cam->Render(nullptr);
    EXPECT_LT(cam->WorldToViewportPoint({0, 1, 10}).y, 0.5f);
}

TEST_F(ScreenGeometry, WindowGrowsWithContentAboveTheLimitAndReturnsForShortContent) {
    engine::Node* window = engine::Node::Create("Window");
    auto* wr = window->AddComponent<engine::RectTransform>();
    wr->sizeDelta = {600, 400};
    engine::Node* content = engine::Node::Create("Content", window);
    auto* cr = content->AddComponent<engine::RectTransform>();
    cr->sizeDelta = {500, 100};
    auto* stretch = window->AddComponent<StretchWIndowUI>();
    stretch->content = content;
    Step();
    EXPECT_EQ(stretch->window.get(), window);
    // The original size is kept at the start, before any stretching, because short content returns
    // the window to it.
    EXPECT_EQ(stretch->save_window_size, engine::Vec2(600, 400));
    EXPECT_EQ(wr->sizeDelta, engine::Vec2(600, 400));
    cr->sizeDelta.y = 200;
    Step();
    EXPECT_FLOAT_EQ(wr->sizeDelta.y, 480);
    cr->sizeDelta.y = 250;
    Step();
    // From 200 to 250 the content grows by 50 and the window by 40, so 0.8 per unit. At 120 the
    // content is below the limit and the window is back at 400.
    EXPECT_FLOAT_EQ(wr->sizeDelta.y, 520);
    cr->sizeDelta.y = 120;
    Step();
    EXPECT_EQ(wr->sizeDelta, engine::Vec2(600, 400));
    Step();
    EXPECT_EQ(wr->sizeDelta, engine::Vec2(600, 400));
}

// Runs the same steps with and without an InputField; without one the caret keeps its position and
// scale.
TEST_F(ScreenGeometry, SelectingAnInputFieldPlacesItsCaret) {
    struct Case {
        bool field;
        engine::Vec2 pos;
        engine::Vec3 scale;
    };
    for (const Case& c : {Case{true, {0, 9}, {1, 0.7f, 1}}, Case{false, {3, 4}, {1, 1, 1}}}) {
        engine::Node* n = engine::Node::Create("InputField_Name");
        n->AddComponent<engine::RectTransform>();
        if (c.field) n->AddComponent<engine::InputField>();
        n->AddComponent<FixInputFieldCaret>();
        engine::Node* caret = engine::Node::Create("InputField_Name Input Caret", n);
        caret->AddComponent<engine::RectTransform>()->anchoredPosition = {3, 4};
        // The caret is placed in the selection call itself; no frame runs before the check.
        engine::EventSystem::Get().SetSelected(n);
        EXPECT_EQ(engine::RectOf(caret)->anchoredPosition, c.pos) << c.field;
        EXPECT_EQ(caret->localScale(), c.scale) << c.field;
        // Deselected before the node is destroyed, so the event system does not keep it as its
        // selection.
        engine::EventSystem::Get().SetSelected(nullptr);
        engine::Node::DestroyImmediate(n);
    }
}

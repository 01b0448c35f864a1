/*
 * Sets a screen size, runs LayerFrame's Initialize on a small hand-built frame and checks the
 * canvas, camera and bars it lays out. The size is held in ScreenDef, outside the frame, so it has
 * to be set before Initialize. The shape of the screen, compared with 750 x 1334, decides whether
 * the canvas grows in width or in height and which bars are shown.
 */
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/LayerFrame.h"
#include "framework/ScreenDef.h"
#include "tests/support/TestWorld.h"

namespace {

// frame ─┬─ Camera
//        └─ Canvas ── Panel ─┬─ Image_Left / Image_Right / Image_Top / Image_Bottom
class Letterbox : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        frame = engine::Node::Create("frame");
        auto* camNode = engine::Node::Create("Camera", frame);
        cam = camNode->AddComponent<engine::Camera>();
        engine::Node* canvasNode = engine::Node::Create("Canvas", frame);
        canvasNode->SetPosition({0, 0, 500});
        canvasNode->AddComponent<engine::RectTransform>();
        canvas = canvasNode->AddComponent<engine::Canvas>();
        canvas->worldCamera = cam;
        engine::Node* panel = engine::Node::Create("Panel", canvasNode);
        panel->AddComponent<engine::RectTransform>();
        // The bars start 10 wide, so a test can tell from the width whether Initialize has resized
        // one.
        for (const char* name : {"Image_Left", "Image_Right", "Image_Top", "Image_Bottom"})
            engine::Node::Create(name, panel)->AddComponent<engine::RectTransform>()->sizeDelta = {10, 1334};
    }
    // Find goes one level at a time and the results are not checked, so the node names must match
    // those made in SetUp.
    engine::Node* Image(const char* name) { return frame->Find("Canvas")->Find("Panel")->Find(name); }

    engine::Node* frame = nullptr;
    engine::Camera* cam = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(Letterbox, WideScreenShowsSideBarsAtTheViewEdges) {
    ScreenDef::screen_height(1200);
    ScreenDef::screen_width(1200);
    auto* lf = frame->AddComponent<LayerFrame>();
    lf->Initialize();
    EXPECT_TRUE(lf->initialized());

    const engine::RectTransform& rt = canvas->rectTransform();
    // A square screen is wider than 750 x 1334, so the height stays at 1334 and the width becomes
    // 1334 x 1200 / 1200 = 1334. The camera's orthographic size is half the height, 667.
    EXPECT_EQ(rt.sizeDelta, engine::Vec2(1334, 1334));
    EXPECT_EQ(rt.anchorMin, engine::Vec2(1, 1));
    EXPECT_EQ(rt.anchoredPosition, engine::Vec2(0, 0));
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 667);
    EXPECT_EQ(cam->nearClipPlane, 1.0f);
    EXPECT_EQ(cam->farClipPlane, 150.0f);
    // The canvas stands at z 500, so the camera is 100 in front of it, within its clip planes at 1
    // and 150.
    EXPECT_EQ(cam->node()->position(), engine::Vec3(0, 0, 400));
    EXPECT_EQ(cam->rect, (engine::Rect{0, 0, 1, 1}));

    engine::Node* left = Image("Image_Left");
    engine::Node* right = Image("Image_Right");
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(Image("Image_Top")->activeSelf());
    EXPECT_FALSE(Image("Image_Bottom")->activeSelf());
    EXPECT_NEAR(engine::RectOf(left)->sizeDelta.x, 1000 * ScreenDef::view_x, 1e-3f);
    EXPECT_EQ(engine::RectOf(left)->sizeDelta.y, 1334);
    // The pivots lie at half of the same 1000 that scales the bar's width, one to each side.
    EXPECT_NEAR(engine::RectOf(left)->localPivotPosition().x, -500, 1e-3f);
    EXPECT_NEAR(engine::RectOf(right)->localPivotPosition().x, 500, 1e-3f);
    EXPECT_EQ(left->localPosition().z, -1.0f);
}

TEST_F(Letterbox, PhoneScreenHidesEveryBar) {
    ScreenDef::screen_height(2436);
    ScreenDef::screen_width(1125);
    auto* lf = frame->AddComponent<LayerFrame>();
    lf->Initialize();
    // This screen is narrower than 750 x 1334, so the width stays at 750 and the height becomes
    // 750 x 2436 / 1125 = 1624, of which the camera takes half.
    EXPECT_EQ(canvas->rectTransform().sizeDelta, engine::Vec2(750, 1624));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 812);
    for (const char* name : {"Image_Left", "Image_Right", "Image_Top", "Image_Bottom"})
        EXPECT_FALSE(Image(name)->activeSelf()) << name;
    // A hidden bar keeps the width it had.
    EXPECT_EQ(engine::RectOf(Image("Image_Left"))->sizeDelta.x, 10);
}

// A node with no camera, canvas or bars is accepted, and it still reports itself as initialized.
TEST_F(Letterbox, AFrameWithoutCanvasOrImagesIsSetUpAllTheSame) {
    engine::Node* bare = engine::Node::Create("bare");
    auto* lf = bare->AddComponent<LayerFrame>();
    lf->Initialize();
    EXPECT_TRUE(lf->initialized());
}

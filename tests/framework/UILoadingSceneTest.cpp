// The loading panel as the screens' scene data builds it: UILoading with its template and its
// own canvas, the template's panel copied over that canvas, drawn above the screens and the code
// scanner and under the letterbox bars and the fades, and switched by UIUtil::ShowLoading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/UILoading.h"
#include "framework/UISceneSetup.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "session/SplashCover.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

using engine::Node;

constexpr engine::Color32 kCream{255, 248, 236, 255};
constexpr engine::Color32 kCaramel{180, 80, 31, 255};

class LoadingScene : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Node* root = Node::Create("Static");
        UISceneSetup::Build(root, Node::Create("frame", root));
        Step();
        canvasNode = At("ui_loading/Canvas");
        ASSERT_NE(canvasNode, nullptr);
    }
    static Node* At(const std::string& path) { return HierarchyUtility::FindGameObjectByUncPath(nullptr, "Static/UI/" + path); }
    static engine::Camera* CameraOf(Node* canvas) { return canvas->GetComponent<engine::Canvas>()->renderCamera(); }
    // A white page on the screens' canvas, so that the panel's dimming shows.
    static void WhiteScreen() {
        Node* page = Node::Create("White", At("ui_space/Canvas"));
        auto* rt = page->AddComponent<engine::RectTransform>();
        rt->anchorMin = engine::Vec2(0.0f);
        rt->anchorMax = engine::Vec2(1.0f);
        rt->sizeDelta = engine::Vec2(0.0f);
        page->AddComponent<engine::Image>();
    }
    static bool Drawn(Node* canvas) {
        const std::vector<engine::Canvas*> all = engine::Canvas::RootCanvasesInDrawOrder();
        return std::find(all.begin(), all.end(), canvas->GetComponent<engine::Canvas>()) != all.end();
    }

    Node* canvasNode = nullptr;
};

}  // namespace

TEST_F(LoadingScene, TheTemplatesPanelIsCopiedOntoItsHiddenCanvasAndStretchedOverIt) {
    ASSERT_NE(UILoading::V, nullptr);
    EXPECT_EQ(UILoading::V->m_canvas.get(), canvasNode->GetComponent<engine::Canvas>());
    ASSERT_NE(UILoading::V->m_panel_template.get(), nullptr);
    EXPECT_EQ(UILoading::V->m_panel_template->name(), UISceneSetup::LOADING_TEMPLATE);
    EXPECT_FALSE(UILoading::V->m_panel_template->activeInHierarchy()) << "the template itself is never drawn";
    EXPECT_FALSE(canvasNode->activeSelf()) << "hidden until a flow asks for it";

    ASSERT_EQ(canvasNode->childCount(), 1);
    Node* panel = canvasNode->GetChild(0);
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(engine::RectOf(panel)->offsetMin(), engine::Vec2(0.0f));
    EXPECT_EQ(engine::RectOf(panel)->offsetMax(), engine::Vec2(0.0f));
    Node* spinner = HierarchyUtility::FindGameObject(panel, "Image_Loading");
    ASSERT_NE(spinner, nullptr);
    auto* image = spinner->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite, nullptr) << "the spinner's sprite is in the atlas";
    EXPECT_EQ(image->spriteName(), "loading_spinner");
    // Decoration only: a tap while it is up reaches what lies below, as before the panel existed.
    for (auto* g : panel->GetComponentsInChildren<engine::Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->node()->name();
}

// The flows show it while a fade covers the screen (the way home after the title does), so it
// draws over the fades; only the splash cover lies above it.
TEST_F(LoadingScene, ItsCameraDrawsOverTheScreensTheScannerTheBarsAndTheFadesAndUnderTheSplashCover) {
    engine::Camera* cam = CameraOf(canvasNode);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth) << "what lies below stays visible";
    EXPECT_GT(cam->depth, UISpace::CAMERA_DEPTH);
    EXPECT_GT(cam->depth, CameraOf(At("ui_QR/Canvas"))->depth);
    Node* frameCamera = HierarchyUtility::FindGameObjectByUncPath(nullptr, "Static/frame/FrameCamera");
    ASSERT_NE(frameCamera, nullptr);
    EXPECT_GT(cam->depth, frameCamera->GetComponent<engine::Camera>()->depth);
    Fade::Create();
    EXPECT_GT(cam->depth, Fade::Find()->m_depth);
    EXPECT_LT(cam->depth, SplashCover::CAMERA_DEPTH);
}

TEST_F(LoadingScene, ItShowsOnAScreenCoveredByTheFade) {
    Fade::Create();
    Fade::HideImmediate();
    UIUtil::ShowLoading(true);
    Step(2);
    const auto shot = SavedScreen("loading_panel_over_fade");
    ASSERT_TRUE(shot);
    const int cx = shot->width() / 2, cy = shot->height() / 2;
    EXPECT_GT(CountNear(*shot, cx - 70, cy - 70, cx + 70, cy + 70, kCaramel, 20), 200);
    // The white cover, dimmed by the panel around the spinner.
    EXPECT_EQ(CountNear(*shot, 0, 0, 40, 40, engine::Color32{191, 191, 191, 255}, 12), 40 * 40);
}

TEST_F(LoadingScene, ShowLoadingPutsTheDimmedSpinnerOverTheScreenAndTakesItAway) {
    WhiteScreen();
    UIUtil::ShowLoading(true);
    Step();
    EXPECT_TRUE(canvasNode->activeSelf());
    EXPECT_TRUE(Drawn(canvasNode));
    const auto on = SavedScreen("loading_panel");
    ASSERT_TRUE(on);
    const int cx = on->width() / 2, cy = on->height() / 2;
    // The spinner's cream disc and its caramel head in the middle, the page dimmed around it.
    EXPECT_GT(CountNear(*on, cx - 70, cy - 70, cx + 70, cy + 70, kCream, 6), 6000);
    EXPECT_GT(CountNear(*on, cx - 70, cy - 70, cx + 70, cy + 70, kCaramel, 20), 200);
    EXPECT_EQ(CountNear(*on, 0, 0, 40, 40, engine::Color32{191, 191, 191, 255}, 12), 40 * 40);

    UIUtil::ShowLoading(false);
    Step();
    EXPECT_FALSE(canvasNode->activeSelf());
    EXPECT_FALSE(Drawn(canvasNode));
    const auto off = SavedScreen("loading_panel_off");
    ASSERT_TRUE(off);
    EXPECT_EQ(CountNear(*off, cx - 70, cy - 70, cx + 70, cy + 70, engine::Color32{255, 255, 255, 255}, 2), 140 * 140);
}

/*
 * Creates the nodes, canvases and cameras that the screens live on. Build first makes the shared
 * space, whose "UI" node then becomes the parent of the templates, the sprites, the scanner's
 * canvas and the loading panel; the letterbox bars hang on a separate node. Most builders follow
 * one pattern: create a node, switch it off, add components and fill their fields, then switch it
 * on, because components read those fields when they wake. The cameras made here clear only depth,
 * so what was drawn beneath them stays visible.
 */
#include "framework/UISceneSetup.h"

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Screen.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/Debug.h"
#include "framework/UICanvasCameraSetup.h"
#include "framework/UIControl.h"
#include "framework/UILoading.h"
#include "framework/UISpace.h"
#include "framework/UISpriteManager.h"
#include "util/ResourcesUtil.h"

namespace {

// Below the fades (40), above the screens' camera.
constexpr float kFrameCameraDepth = 30.0f;
// The code scanner's layer: over the screens (20), under the letterbox bars.
constexpr float kQRCameraDepth = 25.0f;
// The loading panel: over the fades (40), since flows show it while the screen is covered, and
// under the splash cover (100).
constexpr float kLoadingCameraDepth = 50.0f;

// The anchors are fractions of the parent's rectangle and the size is added to the span between
// them, so anchors (0,0) to (1,1) with size (0,0) fill the parent.
engine::RectTransform* Rect(engine::Node* n, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size) {
    auto* r = n->AddComponent<engine::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    return r;
}

// The canvas "Canvas" under the (inactive) holder on the layer, with a camera of its own that
// clears only depth, set up over the reference area by the holder's UICanvasCameraSetup when the
// holder wakes.
engine::Canvas* CanvasWithOwnCamera(engine::Node* holder, int layer, const char* cameraName, float depth, int cullingMask) {
    engine::Node* canvasNode = engine::Node::Create("Canvas", holder);
    canvasNode->SetLayer(layer);
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    auto* cam = engine::Node::Create(cameraName, holder)->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::Depth;
    // A higher depth draws later: screens 20, scanner 25, letterbox bars 30, fades 40, loading
    // panel 50, splash cover 100.
    cam->depth = depth;
    // One bit per layer; 0 selects no layer and leaves the camera with its canvas alone.
    cam->cullingMask = cullingMask;
    auto* setup = holder->AddComponent<UICanvasCameraSetup>();
    setup->m_canvas = engine::Ref<engine::Canvas>(canvas);
    setup->m_cam = engine::Ref<engine::Camera>(cam);
    return canvas;
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
// BuildTemplates instantiates the names in this order, and each must name a template that
// UiTemplate can find.
const std::vector<std::string>& UISceneSetup::TemplateNames() {
    static const std::vector<std::string> names = {"MessageWindow", "2ButtonWindow", "WarningWindow", "LevelWindow",
                                                   "OnesanUI",      "AgreementUI",   "optionUI_CloudSave",  "logo_tarnvel",
                                                   "title",         "homeUI_ver5",   "updateUI",      "arrivalUI",
                                                   "StandInScreen", "TutorialWindow", "tutorialUI", "HelpUI",
                                                   "birthUI",
                                                   "cameraUI",      "albumUI_Group", "foodshopUI",    "ChildStatusWindow",
                                                   "HamsterReport", "endingUI",
                                                   "MissionUI",     "FoodStatusWindow",
                                                   "homeshopUI_Ham", "specialUI_ver6",
                                                   "selectHamUI",   "backupUI",      "birthUI2",
                                                   "subCageUI",     "matchingUI",    "QRScanUI",      "friendUI",
                                                   "ARUI",          "farewellUI",
                                                   "AdWindow",      "Ad2Window"};
    return names;
}

// CreateSceneData has to come first because it makes the node the other builders hang theirs on.
// That node comes back already switched on, which is why each builder keeps its own node off while
// filling it.
void UISceneSetup::Build(engine::Node* root, engine::Node* frame) {
    const UISpace::SceneData space = UISpace::CreateSceneData(root);
    BuildTemplates(space.ui);
    BuildSprites(space.ui);
    BuildQRCanvas(space.ui);
    BuildLoading(space.ui);
    if (frame) BuildFrame(frame);
}

void UISceneSetup::BuildQRCanvas(engine::Node* ui) {
    const int qr = engine::Layers::NameToLayer("QR");
    engine::Node* holder = engine::Node::Create("ui_QR", ui);
    holder->SetActive(false);  // the set-up wakes once its canvas and camera are given
    // NameToLayer gives an index while the mask wants a bit: an index of 5 would become 1 << 5 =
    // 32. The camera therefore sees this one layer.
    CanvasWithOwnCamera(holder, qr, "QRCamera", kQRCameraDepth, 1 << qr);
    holder->SetActive(true);
}

void UISceneSetup::BuildLoading(engine::Node* ui) {
    engine::Node* holder = engine::Node::Create("ui_loading", ui);
    holder->SetActive(false);  // every component wakes with its fields set
    // Its camera draws its canvas only.
    engine::Canvas* canvas =
        CanvasWithOwnCamera(holder, engine::Layers::NameToLayer("UI"), "LoadingCamera", kLoadingCameraDepth, 0);
    auto* loading = holder->AddComponent<UILoading>();
    loading->m_canvas = engine::Ref<engine::Canvas>(canvas);
    try {
        if (engine::Node* t = engine::UiTemplate::Instantiate(LOADING_TEMPLATE, holder)) {
            // Switched off on its own account: the holder is switched on at the end, and the
            // template would otherwise wake and show with it.
            t->SetActive(false);
            loading->m_panel_template = engine::Ref<engine::Node>(t);
        }
    } catch (const std::exception& e) {
        // Without its template the panel stays empty; the flows that show it go on.
        Debug::LogError(std::string("UI template ") + LOADING_TEMPLATE + ": " + e.what());
    }
    holder->SetActive(true);
}

void UISceneSetup::BuildTemplates(engine::Node* ui) {
    engine::Node* holder = engine::Node::Create("Templates", ui);
    // Unlike the control's node, this one is not switched on again, so the templates below it
    // neither wake nor draw and serve only as originals to copy.
    holder->SetActive(false);
    engine::Node* controlNode = engine::Node::Create("UIControl", ui);
    controlNode->SetActive(false);
    auto* control = controlNode->AddComponent<UIControl>();
    for (const std::string& name : TemplateNames()) {
        try {
            // A null result is skipped without a log line, so the list holds only nodes that were
            // really built.
            if (engine::Node* t = engine::UiTemplate::Instantiate(name, holder)) control->m_ui_prefabs.emplace_back(t);
        } catch (const std::exception& e) {
            // One broken template must not keep every other screen from opening.
            Debug::LogError(std::string("UI template ") + name + ": " + e.what());
        }
    }
    // Switched on after the loop, so UIControl wakes with the complete list.
    controlNode->SetActive(true);
}

void UISceneSetup::BuildSprites(engine::Node* ui) {
    engine::Node* n = engine::Node::Create("UISpriteManager", ui);
    // UISpriteManager::Awake reports an error when either list is empty, so both must be filled
    // before the node goes on.
    n->SetActive(false);
    auto* manager = n->AddComponent<UISpriteManager>();
    // The atlas (digits included) at the scale the registry chose for this screen.
    const std::string atlas =
        engine::SpriteRegistry::AtlasSheet(engine::SpriteRegistry::AtlasScaleFor(engine::Screen::width(), engine::Screen::height()));
    for (const std::string& sheet : {atlas + ".json"}) {
        std::vector<engine::SpriteRef> sprites = ResourcesUtil::LoadAllSprites(sheet);
        // A sheet without sprites adds to neither list. As there is only one sheet, both then stay
        // empty and the manager's Awake reports it if the error dialog exists.
        if (sprites.empty()) continue;
        manager->m_sprite_texure_resources.push_back(sheet);
        // The order is kept because GetSprite returns the first match: of two sprites with one
        // name, the earlier wins.
        for (auto& s : sprites) manager->m_sprite_list.push_back(std::move(s));
    }
    n->SetActive(true);
}

// Ties the canvas to its camera directly, with no UICanvasCameraSetup to lay it over the reference
// area as the scanner's and the loading panel's canvases have.
void UISceneSetup::BuildFrame(engine::Node* frame) {
    const int ui = engine::Layers::NameToLayer("UI");
    engine::Node* camNode = engine::Node::Create("FrameCamera", frame);
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->depth = kFrameCameraDepth;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = 0;  // it draws the bars' canvas only
    engine::Node* canvasNode = engine::Node::Create("Canvas", frame);
    canvasNode->SetLayer(ui);
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    engine::Node* panel = engine::Node::Create("Panel", canvasNode);
    panel->SetLayer(ui);
    // Fills the canvas, so the bars anchored to the panel's edges lie along the canvas's edges.
    Rect(panel, engine::Vec2(0.0f, 0.0f), engine::Vec2(1.0f, 1.0f), engine::Vec2(0.0f, 0.0f));
    struct Bar {
        const char* name;
        engine::Vec2 min, max, size;
    };
    // Each bar is pinned to one edge, full length and without thickness. "Image_Left" has x
    // anchors 0 and 0 and y anchors 0 and 1: as tall as the panel, with a width of 0 until its
    // size is set.
    const Bar bars[] = {{"Image_Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}},
                        {"Image_Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}},
                        {"Image_Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}},
                        {"Image_Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};
    for (const Bar& b : bars) {
        engine::Node* n = engine::Node::Create(b.name, panel);
        n->SetLayer(ui);
        Rect(n, b.min, b.max, b.size);
        auto* image = n->AddComponent<engine::Image>();
        image->color = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        // The bars are only painted; a touch on one is not caught by it.
        image->raycastTarget = false;
        // Starts hidden, so a bar must be switched on as well as sized before it is seen.
        n->SetActive(false);
    }
}

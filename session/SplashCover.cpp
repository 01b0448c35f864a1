/*
 * Builds the cover's nodes and steps its state machine. BuildSceneNodes makes a tree that is
 * switched off, AddTo in the header hangs the component on it and switches it on, and Update then
 * takes the machine on frame by frame. Once the version is written and the camera has been lit,
 * the machine goes round a loop: wait for m_reqcb, switch camera and canvas by m_bOnOff, call the
 * callback, wait again. The derived class steers its own differences through the virtual methods.
 */
#include "session/SplashCover.h"

#include "engine/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"

namespace {

// Far from the screens' canvas, so no ray cast of theirs meets the cover.
const engine::Vec3 kPlace{20000.0f, 0.0f, 0.0f};
const engine::Vec4 kCream{1.0f, 248.0f / 255.0f, 236.0f / 255.0f, 1.0f};
const engine::Vec4 kInk{74.0f / 255.0f, 50.0f / 255.0f, 34.0f / 255.0f, 1.0f};

// Anchors the rect to the parent's opposite corners with no size of its own, so it covers the
// parent until a caller changes it.
engine::RectTransform* Stretch(engine::Node* n) {
    auto* r = n->AddComponent<engine::RectTransform>();
    r->anchorMin = engine::Vec2(0.0f, 0.0f);
    r->anchorMax = engine::Vec2(1.0f, 1.0f);
    r->sizeDelta = engine::Vec2(0.0f, 0.0f);
    return r;
}

}  // namespace

SplashCover::SceneNodes SplashCover::BuildSceneNodes(const std::string& rootName) {
    engine::Node* root = engine::Node::Create(rootName);
    // Off from the start, so that no Update can run before AddTo has set m_cam and m_tm.
    root->SetActive(false);
    root->SetPosition(kPlace);
    engine::Node* camNode = engine::Node::Create("SplashCamera", root);
    camNode->SetLocalPosition(engine::Vec3(0.0f, 0.0f, -100.0f));
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->depth = CAMERA_DEPTH;
    cam->orthographic = true;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 150.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = kCream;
    cam->cullingMask = 0;  // it draws its canvas only
    camNode->SetActive(false);

    const int ui = engine::Layers::NameToLayer("UI");
    engine::Node* canvasNode = engine::Node::Create("SplashCanvas", root);
    canvasNode->SetLayer(ui);
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    engine::RectTransform& crt = canvas->rectTransform();
    crt.sizeDelta = engine::Vec2(ScreenDef::reference_width, ScreenDef::reference_height);

    // The maker's logo in the middle, when the atlas has it.
    engine::Node* logoNode = engine::Node::Create("Image_Logo", canvasNode);
    logoNode->SetLayer(ui);
    auto* lrt = logoNode->AddComponent<engine::RectTransform>();
    lrt->sizeDelta = engine::Vec2(480.0f, 240.0f);
    auto* logo = logoNode->AddComponent<engine::Image>();
    logo->sprite = engine::SpriteRegistry::Get().Find("logo_maker");
    logo->raycastTarget = false;
    logoNode->SetActive(logo->sprite != nullptr);

    engine::Node* textNode = engine::Node::Create("Text_Version", canvasNode);
    textNode->SetLayer(ui);
    engine::RectTransform* trt = Stretch(textNode);
    // Turns the full stretch into a strip along the bottom edge: 30 units free at each side (-60
    // together), 90 high and 40 above the edge.
    trt->anchorMax = engine::Vec2(1.0f, 0.0f);
    trt->pivot = engine::Vec2(0.5f, 0.0f);
    trt->sizeDelta = engine::Vec2(-60.0f, 90.0f);
    trt->anchoredPosition = engine::Vec2(0.0f, 40.0f);
    auto* text = textNode->AddComponent<engine::Text>();
    text->fontSize = 30;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = kInk;
    text->raycastTarget = false;
    return {root, cam, text};
}

// Indexed by the enum's value, so the names must keep the order of St: S_SET_CAM1 is 6 and finds
// the seventh entry. A state added to St needs its name at the same place.
std::string SplashCover::stateName() const {
    static const char* const names[] = {"S_START",     "S_SINGLETON", "S_SET_TEXT", "S_SET_CAM2",    "S_WAIT_BOOT",
                                        "S_GOTO_BOOT", "S_SET_CAM1",  "S_WAIT_REQ", "S_CHECK_ONOFF", "S_SET_CAM",
                                        "S_OFF_CAM",   "S_CB",        "S_END"};
    return names[static_cast<int>(m_state)];
}

void SplashCover::ShowCanvas(bool b) {
    // Without its camera the canvas would draw as an overlay over everything: it goes too.
    if (engine::Node* canvas = HierarchyUtility::FindGameObject(node(), "SplashCanvas")) canvas->SetActive(b);
}

void SplashCover::CameraOn() {
    ShowCanvas(true);
    if (engine::Camera* cam = m_cam.get()) {
        cam->orthographicSize = ScreenDef::orthographicSize;
        cam->node()->SetActive(true);
    }
}

void SplashCover::Update() {
    if (m_state != St::S_END) Step();
}

// One state per frame: each acts on entry and hands over to the next state for the next frame.
void SplashCover::Step() {
    switch (m_state) {
        case St::S_START:
            Go(St::S_SINGLETON);
            // m_state is already S_SINGLETON here, so the nested call runs that state and goes no
            // deeper.
            if (StartsAtOnce()) Step();
            break;
        case St::S_SINGLETON:
            node()->MarkPersistent();
            OnSingleton();
            Go(St::S_SET_TEXT);
            break;
        case St::S_SET_TEXT:
            if (engine::Text* t = m_tm.get()) t->text = G::buildVersionWithSvnRev.value_or("");
            Go(St::S_SET_CAM2);
            break;
        case St::S_SET_CAM2:
            CameraOn();
            Go(AfterFirstCameraOn());
            break;
        case St::S_SET_CAM1:
            // Drops a request written before the wait begins; its callback is not called.
            m_reqcb = nullptr;
            Go(St::S_WAIT_REQ);
            break;
        case St::S_WAIT_REQ:
            // m_bOnOff is read a frame later, in S_CHECK_ONOFF, so its value then counts. A
            // request seen in frame 1 switches the camera in frame 3, is answered in frame 4, and
            // the machine waits again from frame 6.
            if (m_reqcb) Go(St::S_CHECK_ONOFF);
            break;
        case St::S_CHECK_ONOFF:
            Go(m_bOnOff ? St::S_SET_CAM : St::S_OFF_CAM);
            break;
        case St::S_SET_CAM:
            CameraOn();
            Go(St::S_CB);
            break;
        case St::S_OFF_CAM:
            if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(false);
            ShowCanvas(false);
            Go(St::S_CB);
            break;
        case St::S_CB: {
            // The callback may write a new request; it is cleared unanswered like any other that
            // arrives before the cover waits again.
            auto cb = std::move(m_reqcb);
            // A moved-from std::function has no promised content, so it is emptied by hand.
            m_reqcb = nullptr;
            if (cb) cb();
            Go(St::S_SET_CAM1);
            break;
        }
        case St::S_END:
            break;
        default:
            // The two boot states land here. The override has to call Go itself: the base StepOwn
            // does nothing, and the machine would stay where it is.
            StepOwn(m_state);
            break;
    }
}

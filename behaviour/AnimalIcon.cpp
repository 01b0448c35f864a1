/*
 * Builds two small pictures on an overlay canvas and shows each for a set time. Every showing
 * starts a routine that hides the picture later, and its handle lets a new showing or an early
 * hide cancel it.
 */
#include "behaviour/AnimalIcon.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Above the 3D view and the home screen, below the windows.
constexpr int kSortingOrder = 40;

// Equal anchors pin the icon to one point of the canvas: {0.72, 0.64} is 72 percent across and 64
// percent up. It starts hidden.
engine::Node* MakeIcon(engine::Node* canvas, const char* name, const char* sprite, engine::Vec2 anchor) {
    engine::Node* n = engine::Node::Create(name, canvas);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->sizeDelta = engine::Vec2(150.0f, 150.0f);
    n->AddComponent<engine::Image>()->SetSprite(sprite);
    n->SetActive(false);
    return n;
}

}  // namespace

AnimalIcon::~AnimalIcon() {
    if (V == this) V = nullptr;
}

void AnimalIcon::Awake() {
    V = this;
    // Icons that are already assigned are kept; only absent ones are built.
    if (!m_fureai_icon_01 || !m_fureai_icon_02) BuildIcons();
}

void AnimalIcon::BuildIcons() {
    engine::Node* canvasNode = engine::Node::Create("AnimalIconCanvas", node());
    canvasNode->AddComponent<engine::RectTransform>();
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    // Beside the hamster, above the home screen's message line.
    if (!m_fureai_icon_01)
        m_fureai_icon_01 = engine::Ref<engine::Node>(MakeIcon(canvasNode, "fureai_icon_01", "icon_heart", {0.72f, 0.64f}));
    if (!m_fureai_icon_02)
        m_fureai_icon_02 = engine::Ref<engine::Node>(MakeIcon(canvasNode, "fureai_icon_02", "icon_sinmitsu", {0.28f, 0.64f}));
}

void AnimalIcon::ShowFor(engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer, float f) {
    // The old timer must go first: an icon shown for 3 seconds and again after 2 would otherwise
    // vanish 1 second later.
    if (timer.IsRunning()) StopRoutine(timer);
    if (!icon) return;
    icon->SetActive(true);
    timer = StartRoutine(HideAfter(icon, f));
}

void AnimalIcon::Hide(engine::Ref<engine::Node>& icon, engine::RoutineHandle& timer) {
    if (timer.IsRunning()) StopRoutine(timer);
    timer = {};
    if (icon) icon->SetActive(false);
}

engine::Routine AnimalIcon::HideAfter(engine::Ref<engine::Node> icon, float f) {
    co_await engine::WaitSeconds{f};
    // The icon may have been destroyed during the wait.
    if (icon) icon->SetActive(false);
}

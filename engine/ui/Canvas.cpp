/*
 * Sizes and lays out UI trees, orders them for drawing and maps points between screen pixels and
 * canvas space. The mapping branches on renderCamera(): null means a shift and a scale by
 * scaleFactor(), otherwise the point goes through the camera and the canvas plane. Placements are
 * current only after UpdateLayout has run. The free functions at the end find a node's topmost
 * canvas and chain its mapping with the rectangle's own transform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
    RectTransform& rt = rectTransform();
    // An overlay canvas has the screen's size from the start, not only after its first pass.
    if (!renderCamera()) rt.sizeDelta = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
    // Pointers reach widgets only through the event system: have one whenever a canvas lives.
    EventSystem::Get();
}

void Canvas::OnCloned(const CloneMap& map) { RemapRef(worldCamera, map); }

Camera* Canvas::renderCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = worldCamera.get();
    // A camera that is disabled or inactive counts as none, so the canvas then covers the screen
    // whatever its renderMode.
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = node() ? node()->GetComponent<CanvasScaler>() : nullptr;
    const float f = s && s->enabled() ? s->scaleFactor() : 1.0f;
    // Callers divide by this, so a zero, negative or non-finite factor becomes 1.
    return f > 0.0f && std::isfinite(f) ? f : 1.0f;
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rt = RectOf(node());
    // Adds a missing rectangle on first use, so this const getter can change the node; node() must
    // not be null here.
    if (!rt) rt = node()->AddComponent<RectTransform>();
    return *rt;
}

std::optional<Vec2> Canvas::ScreenToCanvasPoint(const Vec2& screen) const {
    const RectTransform& rt = rectTransform();
    Camera* cam = renderCamera();
    if (!cam) {
        const float f = scaleFactor();
        const Rect r = rt.rect();
        // With a factor of 2 and a rectangle position of (-187.5, -333.5), pixel (100, 200)
        // becomes (50, 100) and then (-137.5, -233.5).
        return screen / f + r.position();
    }
    const Mat4 toWorld = rt.localToWorld();
    const Vec3 origin(toWorld[3]);
    const Vec3 normal = glm::normalize(Vec3(toWorld[2]));
    // A z axis of zero length normalizes to NaN, which would slip past the comparison below, as
    // comparisons with NaN are false.
    if (!std::isfinite(normal.x)) return std::nullopt;
    const Ray ray = cam->ScreenPointToRay(Vec3(screen, 0.0f));
    const float denom = glm::dot(normal, ray.direction);
    // A ray nearly parallel to the plane has no usable crossing, and the division would blow up.
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    // Solves for the ray parameter where the offset from the plane's origin has no part along the
    // normal: a distance of 10 along the normal with denom 0.5 gives t = 20.
    const float t = glm::dot(origin - ray.origin, normal) / denom;
    const Vec3 hit = ray.GetPoint(t);
    // A scale of zero on an axis leaves the matrix without an inverse.
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt;
    const Vec4 local = glm::inverse(toWorld) * Vec4(hit, 1.0f);
    return Vec2(local.x, local.y);
}

Vec2 Canvas::CanvasToScreenPoint(const Vec2& p) const {
    const RectTransform& rt = rectTransform();
    Camera* cam = renderCamera();
    if (!cam) return (p - rt.rect().position()) * scaleFactor();
    const Vec3 world(rt.localToWorld() * Vec4(p, 0.0f, 1.0f));
    return Vec2(cam->WorldToScreenPoint(world));
}

bool Canvas::CoversScreenPoint(const Vec2& screen) const {
    Camera* cam = renderCamera();
    if (!cam) return true;
    const Rect r = cam->pixelRect();
    return screen.x >= r.xMin() && screen.x <= r.xMax() && screen.y >= r.yMin() && screen.y <= r.yMax();
}

namespace {

// An inactive node cuts off its whole subtree, while a disabled graphic drops only itself. Parents
// are added before children, which gives the back-to-front order.
void CollectGraphics(const Node* n, std::vector<Graphic*>& out) {
    if (!n->activeSelf()) return;
    for (Graphic* g : n->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (int i = 0; i < n->childCount(); ++i) CollectGraphics(n->GetChild(i), out);
}

void CollectRootCanvases(const Node* n, std::vector<Canvas*>& out) {
    if (!n->activeSelf()) return;
    if (Canvas* c = n->GetComponent<Canvas>()) {
        // A disabled canvas is left out but still ends the walk, so canvases nested under it do
        // not become roots.
        if (c->enabled()) out.push_back(c);
        return;  // canvases below belong to this one
    }
    for (int i = 0; i < n->childCount(); ++i) CollectRootCanvases(n->GetChild(i), out);
}

} // namespace

std::vector<Graphic*> Canvas::graphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    // The walk tests activeSelf from this node down, so inactive ancestors have to be ruled out
    // here.
    if (node() && node()->activeInHierarchy()) CollectGraphics(node(), out);
    return out;
}

void Canvas::UpdateLayout() {
    Node* n = node();
    if (!n) return;
    RectTransform& rt = rectTransform();
    if (!renderCamera()) {
        const float f = scaleFactor();
        rt.sizeDelta = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / f;
    }
    // The order matters: groups arrange children inside the size set above, and the nodes take
    // their placements from the finished rectangles.
    LayoutRebuilder::Rebuild(n);
    RectTransform::ApplyToNodes(n);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> found;
    if (!Engine::HasCurrent()) return found;
    for (const auto& r : Engine::Current().roots()) CollectRootCanvases(r.get(), found);
    struct Key {
        Canvas* canvas;
        bool overlay;
        float depth;
        size_t index;
    };
    std::vector<Key> keys;
    for (size_t i = 0; i < found.size(); ++i) {
        Camera* cam = found[i]->renderCamera();
        keys.push_back({found[i], cam == nullptr, cam ? cam->depth : 0.0f, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        // Overlay canvases go last whatever their sortingOrder: an overlay with order 0 still
        // draws after a camera canvas with order 100.
        if (a.overlay != b.overlay) return !a.overlay;
        // Overlays all carry depth 0, so among them this never decides and sortingOrder does.
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.index < b.index;
    });
    std::vector<Canvas*> out;
    for (const Key& k : keys) out.push_back(k.canvas);
    return out;
}

Canvas* RootCanvasOf(const Node* n) {
    Canvas* found = nullptr;
    // Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones;
    // the node itself counts too.
    for (const Node* cur = n; cur; cur = cur->parent())
        if (Canvas* c = cur->GetComponent<Canvas>()) found = c;
    return found;
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vec2& screen) {
    const Canvas* canvas = RootCanvasOf(rt.node());
    if (!canvas) return std::nullopt;
    const auto p = canvas->ScreenToCanvasPoint(screen);
    if (!p) return std::nullopt;
    // The point is in root canvas space by now, so only the rectangle's own placement is left to
    // undo.
    return rt.RootPointToLocal(*p);
}

std::optional<std::vector<Vec2>> ScreenCornersOf(const RectTransform& rt) {
    const Canvas* canvas = RootCanvasOf(rt.node());
    if (!canvas) return std::nullopt;
    const Rect r = rt.rect();
    const Mat4 m = rt.localToRoot();
    const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::vector<Vec2> out;
    // Each corner is mapped by itself, so a turned rectangle or a perspective camera gives a true
    // quad rather than a bounding box.
    for (const Vec2& c : corners) out.push_back(canvas->CanvasToScreenPoint(Vec2(m * Vec4(c, 0.0f, 1.0f))));
    return out;
}

std::optional<Vec2> ScreenCenterOf(const RectTransform& rt) {
    const Canvas* canvas = RootCanvasOf(rt.node());
    if (!canvas) return std::nullopt;
    const Rect r = rt.rect();
    return canvas->CanvasToScreenPoint(Vec2(rt.localToRoot() * Vec4(r.center(), 0.0f, 1.0f)));
}

} // namespace engine

/*
 * Runs once per frame over the touches, or over the mouse when there are none, and turns each
 * pointer's state into handler calls. OnFrame feeds ProcessPointer, which hit-tests the point,
 * runs Press on a new press, and then either MoveAndDrag or Release. These share the
 * PointerEventData kept per pointer id from frame to frame. They pick targets with FindHandler,
 * which climbs from the hit node, and deliver through Execute.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerEngine.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem() {
    // The snapshot must be taken before this system's hook reads it: make the input first.
    Input::Get();
}

EventSystem& EventSystem::Get() { return PerEngine<EventSystem>::Get(); }
EventSystem* EventSystem::Find() { return PerEngine<EventSystem>::Find(); }

// Both loops walk draw-order lists backwards, so what is drawn last comes first in the result;
// HitTest relies on this when it takes the front entry. Canvases are updated before any rectangle
// is read.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screen) {
    std::vector<RaycastResult> hits;
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->CoversScreenPoint(screen)) continue;
        const auto point = canvas->ScreenToCanvasPoint(screen);
        if (!point) continue;
        std::vector<Graphic*> graphics = canvas->graphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            Node* n = graphic->node();
            const RectTransform* rt = RectOf(n);
            if (!graphic->raycastTarget || !rt || !CanvasGroup::BlocksRaycastsAt(n)) continue;
            const auto local = rt->RootPointToLocal(*point);
            if (!local) continue;
            const Rect r = rt->rect();
            // The bounds are inclusive on all four sides, so a point on the shared edge of two
            // rectangles hits both.
            if (local->x < r.xMin() || local->x > r.xMax() || local->y < r.yMin() || local->y > r.yMax()) continue;
            if (!RectMask::PassesMasks(n, *point)) continue;
            hits.push_back({Ref<Node>(n), graphic, canvas, *local});
        }
    }
    return hits;
}

Node* EventSystem::HitTest(const Vec2& screen) {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().node.get();
}

namespace {

template <class F>
void ForEachHandler(Node* n, PointerEventType type, F f) {
    // By handle: a handler may destroy components of the node.
    std::vector<Ref<Component>> comps;
    for (const auto& c : n->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        // Checked right before each call, so a component that an earlier handler destroyed or
        // disabled is passed over.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = ComponentCast<PointerHandler>(c); h && h->HandlesPointer(type)) f(*h);
    }
}

} // namespace

// Runs ForEachHandler with a callback that only sets a flag, so a node counts only through an
// active, enabled component that handles the type. A null start gives null.
Node* EventSystem::FindHandler(Node* from, PointerEventType type) {
    for (Node* n = from; n; n = n->parent()) {
        bool found = false;
        ForEachHandler(n, type, [&](PointerHandler&) { found = true; });
        if (found) return n;
    }
    return nullptr;
}

bool EventSystem::Execute(Node* target, PointerEventType type, PointerEventData& data) {
    if (!target || !target->IsAlive()) return false;
    const Ref<Node> ref(target);
    bool any = false;
    ForEachHandler(target, type, [&](PointerHandler& h) {
        any = true;
        switch (type) {
        case PointerEventType::PointerDown: h.OnPointerDown(data); break;
        case PointerEventType::PointerUp: h.OnPointerUp(data); break;
        case PointerEventType::PointerClick: h.OnPointerClick(data); break;
        case PointerEventType::BeginDrag: h.OnBeginDrag(data); break;
        case PointerEventType::Drag: h.OnDrag(data); break;
        case PointerEventType::EndDrag: h.OnEndDrag(data); break;
        }
    });
    // Fires once per Execute, after the last handler, however many components took the event.
    if (any)
        if (EventSystem* es = Find()) es->onEventDelivered.Invoke(ref.get(), type);
    return any;
}

void EventSystem::SetSelected(Node* n) {
    Node* old = m_selected.get();
    if (old == n) return;
    // Set before any handler runs, so a nested SetSelected compares against the new node.
    // InputField::EndEdit, reached through OnDeselect, then finds itself no longer selected and
    // does not clear the new selection.
    m_selected = Ref<Node>(n);
    auto notify = [](Node* target, bool select) {
        if (!target) return;
        std::vector<Ref<Component>> comps;
        for (const auto& c : target->components()) comps.emplace_back(c.get());
        // Unlike ForEachHandler, this does not ask whether a component is enabled: disabled ones
        // are told too.
        for (auto& ref : comps)
            if (auto* h = ComponentCast<SelectHandler>(ref.get())) select ? h->OnSelect() : h->OnDeselect();
    };
    notify(old, false);
    // A deselect handler may have selected something else meanwhile; the last word counts.
    if (m_selected.get() == n) notify(n, true);
}

// Handlers may destroy nodes at once: every node is read through its handle at each use.
void EventSystem::Press(PointerEventData& d, const Ref<Node>& hit) {
    d.eligibleForClick = true;
    d.dragging = false;
    d.pressPosition = d.position;
    // A press starts its own movement, so PointerDown handlers see no delta from before it.
    d.delta = Vec2(0.0f);
    // Pressing outside the selected widget gives up the selection.
    if (m_selected && FindHandler(hit.get(), PointerEventType::PointerDown) != m_selected.get()) SetSelected(nullptr);
    // Looked up after the deselection above, whose handlers may have changed the tree. A node that
    // handles only clicks still becomes the pressed node, so that Release can match it.
    Node* pressed = FindHandler(hit.get(), PointerEventType::PointerDown);
    if (!pressed) pressed = FindHandler(hit.get(), PointerEventType::PointerClick);
    const double now = Engine::Current().unscaledTime();
    if (pressed && pressed == d.pointerPress.get() && now - d.clickTime < kMultiClickSeconds) d.clickCount += 1;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ref<Node>(pressed);
    d.rawPointerPress = hit;
    // Found separately from the press target, so the two can differ: a widget may take the press
    // while a node above it takes the drag.
    d.pointerDrag = Ref<Node>(FindHandler(hit.get(), PointerEventType::Drag));
    Execute(d.pointerPress.get(), PointerEventType::PointerDown, d);
}

void EventSystem::Release(PointerEventData& d, const Ref<Node>& hit) {
    const Ref<Node> pressed = d.pointerPress;
    Execute(pressed.get(), PointerEventType::PointerUp, d);
    // The pressed node is tested again because its PointerUp handler may have destroyed it; a null
    // would otherwise equal a FindHandler result of null. A drag taken by the pressed node itself
    // leaves eligibleForClick set, so a click can still come, ahead of EndDrag.
    if (pressed && d.eligibleForClick && FindHandler(hit.get(), PointerEventType::PointerClick) == pressed.get())
        Execute(pressed.get(), PointerEventType::PointerClick, d);
    if (d.dragging) Execute(d.pointerDrag.get(), PointerEventType::EndDrag, d);
    // Clearing these puts the pointer back to hovering, where ProcessPointer returns early until
    // the next press. The mouse needs this, as its entry stays in the map.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::MoveAndDrag(PointerEventData& d) {
    Node* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        // Measured from the press position, not from the last frame, so slow movement adds up. An
        // offset of (6, 7) is about 9.2 and stays a press; (6, 8) is exactly 10 and starts the
        // drag.
        if (glm::length(d.position - d.pressPosition) < kDragThreshold) return;
        d.dragging = true;
        // Noted before BeginDrag, whose handlers may destroy either node.
        const bool pressTakesDrag = d.pointerPress.get() == drag;
        Execute(drag, PointerEventType::BeginDrag, d);
        // Another node took the drag: the pressed widget lets go without a click.
        if (!pressTakesDrag) {
            Execute(d.pointerPress.get(), PointerEventType::PointerUp, d);
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // The frame that begins a drag also sends its first Drag. The target is read again through its
    // handle, and a pointer that did not move sends nothing.
    if (d.dragging && d.delta != Vec2(0.0f)) Execute(d.pointerDrag.get(), PointerEventType::Drag, d);
}

void EventSystem::ProcessPointer(int id, const Vec2& pos, const Vec2& delta, bool pressed, bool released) {
    // Creates the entry on first use. A std::map reference stays valid when other ids are added.
    PointerEventData& d = m_pointers[id];
    d.pointerId = id;
    d.position = pos;
    d.delta = delta;
    if (!pressed && !released && !d.pointerPress && !d.pointerDrag) return;  // hovering: nothing listens
    const Ref<Node> hit(HitTest(pos));
    d.pointerCurrentRaycast = hit;
    // A press and release within one frame run Press and then Release, so a quick tap still gives
    // down, up and click. The release frame sends no Drag, even if the pointer moved.
    if (pressed) Press(d, hit);
    if (!released) MoveAndDrag(d);
    else Release(d, hit);
}

void EventSystem::OnFrame() {
    if (!enabled) return;
    const Input& in = Input::Get();
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches()) {
            const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(t.fingerId, t.position, t.deltaPosition, t.phase == TouchPhase::Began, released);
            // Dropped so that a later touch with the same finger id starts from fresh data.
            if (released) m_pointers.erase(t.fingerId);
        }
        return;
    }
    const Vec2 pos = in.mousePosition();
    // The mouse uses id -1. The stored position is still last frame's here, so the delta must be
    // taken before ProcessPointer overwrites it: from (100, 50) to (104, 50) gives (4, 0).
    auto& d = m_pointers[-1];
    const Vec2 delta = pos - d.position;
    ProcessPointer(-1, pos, delta, in.GetMouseButtonDown(0), in.GetMouseButtonUp(0));
}

} // namespace engine

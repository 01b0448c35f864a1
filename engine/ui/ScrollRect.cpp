/*
 * Turns drags, scroll bar values and direct calls into changes of the content's anchored position.
 * Bounds measures content and viewport in one space, and both the normalized position and the
 * clamping are computed from it rather than stored. A move that takes effect ends in Changed,
 * which updates the bars before it tells the listeners. The bars drive the content only once Start
 * has run, and OnDrag does nothing until OnBeginDrag has recorded the starting points.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/WidgetTrace.h"

namespace engine {

const RectTransform* ScrollRect::View() const {
    if (const RectTransform* v = viewport.get()) return v;
    return RectOf(node());
}

bool ScrollRect::Bounds(Rect& view, Rect& bounds) const {
    const RectTransform* v = View();
    const RectTransform* c = content.get();
    if (!v || !c) return false;
    view = v->rect();
    // The content's corners through the root canvas space into the viewport's space.
    const Mat4 toRoot = c->localToRoot();
    const Rect r = c->rect();
    Vec2 lo(INFINITY), hi(-INFINITY);
    const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (const Vec2& corner : corners) {
        // All four corners are mapped because rotation can make any of them the lowest; the box
        // around them serves as the bounds. A degenerate viewport gives no result, and callers
        // then leave the content where it is.
        const auto p = v->RootPointToLocal(Vec2(toRoot * Vec4(corner, 0.0f, 1.0f)));
        if (!p) return false;
        lo = glm::min(lo, *p);
        hi = glm::max(hi, *p);
    }
    bounds = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return Vec2(0.0f);
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float viewMin = view.position()[axis], contentMin = bounds.position()[axis];
        const float hidden = bounds.size()[axis] - view.size()[axis];
        // Content that fits has nothing to scroll, so the answer is just 1 or 0, with 1 when it
        // starts below the viewport's minimum. Otherwise a view of 0 to 100 and content of -50 to
        // 250 give 50 / 200 = 0.25.
        out[axis] = hidden <= 0.0f ? (viewMin > contentMin ? 1.0f : 0.0f) : (viewMin - contentMin) / hidden;
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float v) {
    Rect view, bounds;
    RectTransform* c = content.get();
    if (std::isnan(v) || !c || !Bounds(view, bounds)) return;
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: with a view minimum of 0 and 200 hidden, v = 0.5 wants
    // the content's minimum at -100. Here v is not clamped to 0 to 1.
    const float wantedMin = view.position()[axis] - v * hidden;
    const float move = wantedMin - bounds.position()[axis];
    if (std::fabs(move) < 1e-4f) return;
    c->anchoredPosition[axis] += move;
    Changed();
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

Vec2 ScrollRect::ClampOffset(const Vec2& delta) const {
    Vec2 offset(0.0f);
    Rect view, bounds;
    if (movementType == MovementType::Unrestricted || !Bounds(view, bounds)) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = bounds.position()[axis] + delta[axis];
        const float hi = lo + bounds.size()[axis];
        const float minOffset = view.position()[axis] - lo;
        const float maxOffset = view.position()[axis] + view.size()[axis] - hi;
        // For content larger than the viewport, take a view of 0 to 100: content at 20 to 320
        // gives minOffset -20, closing the gap at the low end, and content at -220 to 80 gives
        // maxOffset 20, closing the one at the high end.
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::ClampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 offset = ClampOffset(Vec2(0.0f));
    if (offset == Vec2(0.0f)) return;
    c->anchoredPosition += offset;
    Changed();
}

bool ScrollRect::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::BeginDrag || t == PointerEventType::Drag || t == PointerEventType::EndDrag;
}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
    const RectTransform* v = View();
    if (!isActiveAndEnabled() || !v || !content) return;
    // From where the finger went down: the content follows it exactly, threshold included.
    const auto p = ScreenPointToLocalPointInRectangle(*v, d.pressPosition);
    if (!p) return;
    m_pointerStart.value = *p;
    m_contentStart.value = content->anchoredPosition;
    m_dragging.value = true;
}

void ScrollRect::OnDrag(PointerEventData& d) {
    const RectTransform* v = View();
    RectTransform* c = content.get();
    if (!m_dragging.value || !v || !c) return;
    const auto p = ScreenPointToLocalPointInRectangle(*v, d.position);
    if (!p) return;
    Vec2 delta = *p - m_pointerStart.value;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Computed from the start of the drag, not from the last frame, so clamping on the way does
    // not build up an error between finger and content.
    Vec2 wanted = m_contentStart.value + delta;
    // ClampOffset measures from where the content is now, so it is given the remaining step and
    // not the whole drag.
    if (movementType == MovementType::Clamped) wanted += ClampOffset(wanted - c->anchoredPosition);
    if (wanted == c->anchoredPosition) return;
    c->anchoredPosition = wanted;
    Changed();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!m_dragging.value) return;
    m_dragging.value = false;
    if (movementType == MovementType::Elastic) ClampContent();
}

void ScrollRect::Changed() {
    UpdateScrollbars();
    const Vec2 p = normalizedPosition();
    WidgetTrace::Report("scroll", node(), ToText(p));
    onValueChanged.Invoke(p);
}

void ScrollRect::UpdateScrollbars() {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return;
    const Vec2 p = normalizedPosition();
    m_syncing.value = true;
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float contentSize = bounds.size()[axis];
        // A view of 100 over content of 400 gives a handle of 0.25; content smaller than the view
        // gives more than 1, which SetSize clamps.
        bar->SetSize(contentSize > 0.0f ? view.size()[axis] / contentSize : 1.0f);
        bar->SetValueWithoutNotify(p[axis]);
    }
    m_syncing.value = false;
}

void ScrollRect::Start() {
    // Runtime wiring: a copy of the view wires its own bars when it starts.
    Ref<ScrollRect> self(this);
    // Each listener tests its Ref to the view before using it, and ignores values that arrive
    // while m_syncing is set, so that updating the bars cannot move the content again.
    if (Scrollbar* h = horizontalScrollbar.get())
        m_hListener.value = h->onValueChanged.AddListener([self](float v) {
            if (self && !self->m_syncing.value) self->SetAxis(0, v);
        });
    if (Scrollbar* v = verticalScrollbar.get())
        m_vListener.value = v->onValueChanged.AddListener([self](float val) {
            if (self && !self->m_syncing.value) self->SetAxis(1, val);
        });
    UpdateScrollbars();
}

void ScrollRect::OnDestroy() {
    // A bar may outlive the view, so its listener is removed by the id kept from Start.
    if (Scrollbar* h = horizontalScrollbar.get()) h->onValueChanged.RemoveListener(m_hListener.value);
    if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(m_vListener.value);
}

void ScrollRect::OnCloned(const CloneMap& map) {
    RemapRef(content, map);
    RemapRef(viewport, map);
    RemapRef(horizontalScrollbar, map);
    RemapRef(verticalScrollbar, map);
}

} // namespace engine

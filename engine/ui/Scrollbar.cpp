/*
 * Keeps a value and a handle size, both held within 0 to 1, and shows them through the handle's
 * anchors. Every value change passes through Set, which snaps, stores and updates the handle
 * before it notifies. In a drag, OnBeginDrag fixes the grab offset and OnDrag then turns the
 * pointer's place on the track into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetTrace.h"

namespace engine {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    m_size = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    m_steps = std::max(n, 0);
    Set(m_value, true);
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) v = 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps the values are 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) / 4 = 0.5. A
    // count of 1 is excluded because it would divide by zero.
    if (m_steps > 1) v = std::round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (!changed || !notify) return;
    WidgetTrace::Report("scrollbar", node(), std::to_string(m_value));
    onValueChanged.Invoke(m_value);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int axis = AxisOf(direction);
    // The handle travels only over the part of the track it does not cover: size 0.2 and value
    // 0.25 give 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float lo = m_value * (1.0f - m_size);
    float hi = lo + m_size;
    if (IsReversed(direction)) {
        lo = 1.0f - hi;
        hi = lo + m_size;
    }
    Vec2 amin(0.0f), amax(1.0f);
    amin[axis] = lo;
    amax[axis] = hi;
    handle->anchorMin = amin;
    handle->anchorMax = amax;
}

const RectTransform* Scrollbar::Track() const {
    if (RectTransform* h = handleRect.get())
        if (const RectTransform* parent = RectOf(h->node()->parent())) return parent;
    return RectOf(node());
}

bool Scrollbar::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::BeginDrag || t == PointerEventType::Drag || Selectable::HandlesPointer(t);
}

void Scrollbar::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    m_grabOffset.value = 0.0f;
}

void Scrollbar::OnBeginDrag(PointerEventData& d) {
    const RectTransform* track = Track();
    if (!Accepts() || !track) return;
    // Keep the point of the handle that was pressed under the finger while it moves.
    const auto f = PointerFraction(*track, d.pressPosition, direction);
    const float free = 1.0f - m_size;
    // With size 0.2 and value 0.5, a press at 0.58 gives 0.48 / 0.8 = 0.6, an offset of 0.1. A
    // handle that fills the track has no free travel and gets 0.
    m_grabOffset.value = f && free > 0.0f ? (*f - m_size / 2.0f) / free - m_value : 0.0f;
}

void Scrollbar::OnDrag(PointerEventData& d) {
    const RectTransform* track = Track();
    if (!Accepts() || !track) return;
    const auto f = PointerFraction(*track, d.position, direction);
    const float free = 1.0f - m_size;
    if (!f || free <= 0.0f) return;
    // Uses the pointer's place rather than its movement, so snapping to steps on the way loses no
    // travel.
    SetValue((*f - m_size / 2.0f) / free - m_grabOffset.value);
}

void Scrollbar::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    RemapRef(handleRect, map);
}

} // namespace engine

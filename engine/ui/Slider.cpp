/*
 * Keeps a number inside a range and mirrors it in the anchors of two optional rectangles. A press
 * or drag is turned into a fraction of the track, the fraction into a value, and the value goes
 * through Set, the one place that stores it. Set redraws before it notifies, so a listener finds
 * the rectangles already in place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetTrace.h"

namespace engine {

int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }

bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

// Measures from the rectangle's low edge and flips the result for reversed directions. With xMin
// -100, width 200 and a local x of 50 this gives 0.75 left to right and 0.25 right to left. An
// empty rectangle gives no fraction, which avoids a division by zero.
std::optional<float> PointerFraction(const RectTransform& rt, const Vec2& screen, SliderDirection d) {
    const auto local = ScreenPointToLocalPointInRectangle(rt, screen);
    if (!local) return std::nullopt;
    const int axis = AxisOf(d);
    const Rect r = rt.rect();
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return std::nullopt;
    const float start = axis == 0 ? r.xMin() : r.yMin();
    float f = std::clamp(((*local)[axis] - start) / length, 0.0f, 1.0f);
    return IsReversed(d) ? 1.0f - f : f;
}

void Slider::SetRange(float lo, float hi) {
    if (std::isnan(lo)) lo = 0.0f;
    // std::clamp in Set needs min <= max, so SetRange(5, 2) becomes the range 5 to 5.
    if (std::isnan(hi) || hi < lo) hi = lo;
    m_min = lo;
    m_max = hi;
    // Needed even when the value survives: 0.5 stays 0.5 when the range grows from 0..1 to 0..10,
    // but its fraction drops to 0.05 and the anchors must follow.
    Set(m_value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    const float span = m_max - m_min;
    return span > 0.0f ? (m_value - m_min) / span : 0.0f;
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) return;
    SetValue(m_min + (m_max - m_min) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and, being unequal to itself, count as a change on every
    // call.
    if (std::isnan(v)) v = m_min;
    v = std::clamp(v, m_min, m_max);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (!changed || !notify) return;
    WidgetTrace::Report("slider", node(), std::to_string(m_value));
    onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0.0f), hi(1.0f);
        if (IsReversed(direction)) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        // Equal anchors pin the handle to one point along the axis; those across it keep their
        // layout.
        lo[axis] = hi[axis] = IsReversed(direction) ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& d) {
    // The handle (or fill) moves inside its parent: that is the track the pointer is read on.
    const RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = RectOf(h->node()->parent());
    if (!track)
        if (RectTransform* f = fillRect.get()) track = RectOf(f->node()->parent());
    if (!track) track = RectOf(node());
    if (!track) return;
    if (const auto f = PointerFraction(*track, d.position, direction)) SetNormalizedValue(*f);
}

bool Slider::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::Drag || t == PointerEventType::BeginDrag || Selectable::HandlesPointer(t);
}

void Slider::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (Accepts()) SetFromPointer(d);
}

void Slider::OnDrag(PointerEventData& d) {
    // Tested on every drag event, so a slider disabled in mid-drag stops following the pointer.
    if (Accepts()) SetFromPointer(d);
}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    RemapRef(fillRect, map);
    RemapRef(handleRect, map);
}

} // namespace engine

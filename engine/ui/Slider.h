#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider. The
// fill rectangle grows from the start to the value and the handle sits at the value (both by
// their anchors in their parents).
#include <optional>

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Cloneable<Slider, Selectable> {
public:
    using Direction = SliderDirection;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    Signal<float> onValueChanged;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    // Sets the range (a maximum below the minimum is raised to it) and clamps the value.
    void SetRange(float minValue, float maxValue);
    float value() const { return m_value; }
    // Clamps (and rounds for whole numbers); listeners hear a changed value.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0 to 1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerDown(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void Awake() override { UpdateVisuals(); }
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& d);
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
};

// The axis (0 x, 1 y) and whether it runs backwards, for a direction.
int AxisOf(SliderDirection d);
bool IsReversed(SliderDirection d);
// Where the pointer lies along the rectangle's axis, 0 to 1 (clamped); none off the canvas.
std::optional<float> PointerFraction(const RectTransform& rt, const Vec2& screen, SliderDirection d);

} // namespace engine

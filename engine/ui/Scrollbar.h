#pragma once
// A scroll bar: a handle of `size` (0 to 1 of the track) whose position is the value, 0 at the
// start of the direction and 1 at its end. Dragging the handle moves the value; with a number
// of steps the value snaps to them.
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

class RectTransform;

class Scrollbar : public Cloneable<Scrollbar, Selectable> {
public:
    using Direction = SliderDirection;

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    Signal<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return m_size; }
    void SetSize(float s);
    int numberOfSteps() const { return m_steps; }
    // 0 or 1 means no steps; negative counts are 0.
    void SetNumberOfSteps(int n);

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerDown(PointerEventData& d) override;
    void OnBeginDrag(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void Awake() override { UpdateVisuals(); }
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    const RectTransform* Track() const;
    float m_value = 0.0f;
    float m_size = 0.2f;
    int m_steps = 0;
    Transient<float> m_grabOffset;  // where on the handle the drag took hold, as a value
};

} // namespace engine

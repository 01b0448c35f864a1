#pragma once
// Base of the widgets a pointer works (buttons, toggles, sliders, scroll bars, input fields):
// whether it reacts at all, its visual state for the renderer, and the tint of its target
// graphic per state.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler, public SelectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic the state tints

    // Its own flag and every enclosing canvas group allow it.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed.value; }
    State currentState() const;
    // The tint of the current state (white without a colour transition).
    Vec4 stateColor() const;

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;
    void OnDisable() override { m_pressed.value = false; }
    void OnCloned(const CloneMap& map) override;

protected:
    // Whether a press that reached the widget counts: it is live and interactable.
    bool Accepts() const { return isActiveAndEnabled() && IsInteractable(); }

private:
    Transient<bool> m_pressed;
};

} // namespace engine

/*
 * Works out one visual state from interactability, the press flag and the event system's
 * selection, and derives the tint from it on request. Pointer down sets the flag and takes the
 * selection; pointer up clears only the flag, so the widget can then show as selected.
 */
#include "engine/ui/Selectable.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(node()); }

Selectable::State Selectable::currentState() const {
    // The order of the tests is the priority: a held widget that stops being interactable shows as
    // disabled, and one both held and selected shows as pressed.
    if (!IsInteractable()) return State::Disabled;
    if (m_pressed.value) return State::Pressed;
    if (EventSystem* es = EventSystem::Find(); es && es->selected() == node()) return State::Selected;
    return State::Normal;
}

Vec4 Selectable::stateColor() const {
    if (transition != Transition::ColorTint) return Vec4(1.0f);
    switch (currentState()) {
    case State::Normal: return colors.normalColor;
    case State::Pressed: return colors.pressedColor;
    case State::Selected: return colors.selectedColor;
    case State::Disabled: return colors.disabledColor;
    }
    return colors.normalColor;
}

bool Selectable::HandlesPointer(PointerEventType t) const {
    return t == PointerEventType::PointerDown || t == PointerEventType::PointerUp;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!Accepts()) return;
    m_pressed.value = true;
    EventSystem::Get().SetSelected(node());
}

// Clears the flag without asking Accepts, so a widget disabled while held does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { m_pressed.value = false; }

void Selectable::OnCloned(const CloneMap& map) { RemapRef(targetGraphic, map); }

} // namespace engine

#pragma once
// A push button: a click (press and release on the button) calls onClick while the button is
// interactable.
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Cloneable<Button, Selectable> {
public:
    Signal<> onClick;

    // A click as the pointer makes it: nothing when the button is not live and interactable.
    void Press();

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerClick(PointerEventData&) override { Press(); }
};

} // namespace engine

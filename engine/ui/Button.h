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
    // Reports the click of a press that the game takes as the finger goes down, before the
    // click itself (which the press may prevent, closing the button's window); a click that
    // follows this press is then not reported again.
    void ReportPress();

    bool HandlesPointer(PointerEventType t) const override;
    void OnPointerClick(PointerEventData&) override { Press(); }

private:
    bool m_pressReported = false;
};

} // namespace engine

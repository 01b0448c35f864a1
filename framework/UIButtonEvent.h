#pragma once
// The relay on a button's node: the button's press or release (as the wiring connects it) becomes
// one UI_BUTTON event on the main queue for the machine that owns the button, after the press
// sound. A button that is not interactable gives neither.
#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/SoundManager.h"
#include "util/EnumInfo.h"

#define UIBUTTONEVENT_MODE_VALUES(X) X(DOWN_ONLY, 0) X(DOWN_AND_UP, 1)

class UIButtonEvent : public engine::Cloneable<UIButtonEvent> {
public:
    // DOWN_ONLY: both entry points send the bare node name; DOWN_AND_UP: press and release are
    // told apart by "@down" and "@up".
    ENUM_CLASS(MODE, UIBUTTONEVENT_MODE_VALUES);

    MODE m_mode = MODE::DOWN_ONLY;
    // The owning machine, which the router hands the event to.
    engine::Ref<engine::Object> m_control;
    // The sound of a press; NONE plays nothing.
    SoundManager::SE_KIND m_se = SoundManager::SE_KIND::NONE;

    // The finger went down (or the button was clicked, as wired).
    void PushDown();
    // The button was clicked, or the finger lifted in DOWN_AND_UP.
    void PushUp();

private:
    void Push(const char* suffix);
};

ENUM_INFO(UIButtonEvent::MODE, UIBUTTONEVENT_MODE_VALUES)

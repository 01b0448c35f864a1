#pragma once
// The relays on value widgets: each change the widget reports becomes one event on the main
// queue for the machine that owns the widget, named by the widget node's absolute path ("/"
// before each name from the root) and carrying the new value. No interactability check and no
// sound: the widget calls its relay only when it changes. Without a main event machine the event
// is dropped.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/MainStateEvent.h"

// The common part: the owning machine and the posting.
class UIWidgetEvent {
public:
    virtual ~UIWidgetEvent() = default;
    engine::Ref<engine::Object> m_control;

protected:
    void Post(const engine::Component& relay, MainStateEventId id, EventValue value) const;
};

class UIToggleEvent : public engine::Cloneable<UIToggleEvent>, public UIWidgetEvent {
public:
    // The toggle's new state.
    void PushDown(bool b) { Post(*this, MainStateEventId::UI_TOGGLE, b); }
};

class UISliderEvent : public engine::Cloneable<UISliderEvent>, public UIWidgetEvent {
public:
    void Change(float val) { Post(*this, MainStateEventId::UI_SLIDER, val); }
};

class UIScrollbarEvent : public engine::Cloneable<UIScrollbarEvent>, public UIWidgetEvent {
public:
    void Change(float val) { Post(*this, MainStateEventId::UI_SCROLLBAR, val); }
};

class UIScrollViewEvent : public engine::Cloneable<UIScrollViewEvent>, public UIWidgetEvent {
public:
    // The scroll view's normalised position.
    void Change(engine::Vec2 val) { Post(*this, MainStateEventId::UI_SCROLLVIEW, val); }
};

class UIInputFieldEvent : public engine::Cloneable<UIInputFieldEvent>, public UIWidgetEvent {
public:
    // Each change of the text, and the end of editing.
    void Change(const std::string& val) { Post(*this, MainStateEventId::UI_INPUTFIELD_CHANGE, val); }
    void End(const std::string& val) { Post(*this, MainStateEventId::UI_INPUTFIELD_END, val); }
};

#pragma once
// The UI event record that widgets post and the root machine routes.
#include <optional>
#include <string>
#include <variant>

#include "engine/Math.h"
#include "engine/Object.h"

enum class MainStateEventId : int {
    NONE = 0,
    USER = 1,
    UI_BUTTON = 2,
    UI_TOGGLE = 3,
    UI_SLIDER = 4,
    UI_SCROLLBAR = 5,
    UI_INPUTFIELD_CHANGE = 6,
    UI_INPUTFIELD_END = 7,
    UI_SCROLLVIEW = 8,
    DBGUI_END = 9,
    SIG_ABORT = 10,
};

// A widget's value: none for buttons, text for input fields, a float for sliders and scroll
// bars, a 2D vector for scroll views, a bool for toggles.
using EventValue = std::variant<std::monostate, std::string, float, engine::Vec2, bool>;

class MainStateEvent : public engine::Object {
public:
    MainStateEvent(MainStateEventId id_, engine::Ref<engine::Object> control_, std::optional<std::string> sendto_,
                   std::string name_, EventValue obj_ = {}, std::optional<engine::Vec3> pos_ = std::nullopt)
        : id(id_), control(control_), sendto(std::move(sendto_)), name(std::move(name_)), obj(std::move(obj_)), pos(pos_) {}

    std::string ToString() const override { return name; }

    MainStateEventId id;
    // The machine that owns the widget; the router hands the event to its queue.
    engine::Ref<engine::Object> control;
    // Optional receiver, by its registered name; takes precedence over control.
    std::optional<std::string> sendto;
    // Buttons: the node's name (with "@down"/"@up" in press-and-release mode); other widgets:
    // the absolute node path.
    std::string name;
    EventValue obj;
    // Buttons only: the touch position in screen pixels when exactly one touch is down.
    std::optional<engine::Vec3> pos;
};

#pragma once
// One place that hears every user-visible widget event of the running engine (a click, a new
// toggle state, slider or scroll value, text change, end of editing), for the program's script
// runner and for tests. Widgets report here just before calling their own listeners
// (which may destroy them).
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Signal.h"

namespace engine {

class Node;

struct WidgetEvent {
    std::string kind;   // "click", "toggle", "slider", "scrollbar", "scroll", "change", "endedit"
    Ref<Node> node;
    std::string value;  // the new value as text; empty for a click
};

class WidgetTrace {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Render;
    static WidgetTrace& Get();
    // Reports when a trace exists; makes none.
    static void Report(const std::string& kind, Node* node, const std::string& value = "");

    Signal<const WidgetEvent&> onEvent;
    void OnFrame() {}
};

} // namespace engine

#pragma once
// Turns the frame's touches (or the mouse) into pointer events for the UI, in the input phase
// right after the input snapshot: a press goes to the front-most raycast target under the
// pointer (to the nearest node at or above it that handles presses), the release to the node
// that took the press, and a click when the release lands on the same widget. Moving a pressed
// pointer by the drag threshold starts a drag; when another node takes the drag the press is
// given up and no click follows.
//
// The hit test runs over every live root canvas, front to back, and within a canvas over its
// graphics in reverse drawing order.
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<Node> node;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 localPoint{0.0f};  // in the graphic's rectangle
};

class EventSystem {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Input;
    // Pixels a pressed pointer moves before a drag begins.
    static constexpr float kDragThreshold = 10.0f;
    // Seconds within which a second press on the same node counts as a double click.
    static constexpr double kMultiClickSeconds = 0.3;

    EventSystem();
    // The event system of the running engine (made on first use; every canvas makes sure of it).
    static EventSystem& Get();
    static EventSystem* Find();

    // Every raycast target under the screen point, front to back.
    std::vector<RaycastResult> RaycastAll(const Vec2& screen);
    // The front-most raycast target's node under the screen point, or null.
    Node* HitTest(const Vec2& screen);

    // The selected node (an input field being edited, the last pressed widget), or null.
    Node* selected() const { return m_selected.get(); }
    // Deselects the old node and selects the new one (null clears the selection).
    void SetSelected(Node* n);

    // Sends one kind of event to every handling component of the node; false when none handles it.
    static bool Execute(Node* target, PointerEventType type, PointerEventData& data);
    // The nearest node at or above `from` with a component that handles the kind, or null.
    static Node* FindHandler(Node* from, PointerEventType type);

    // Heard for every event delivered to a node (for traces and tests); the node is null when a
    // handler destroyed it.
    Signal<Node*, PointerEventType> onEventDelivered;

    bool enabled = true;
    void OnFrame();

private:
    void ProcessPointer(int id, const Vec2& pos, const Vec2& delta, bool pressed, bool released);
    void Press(PointerEventData& d, const Ref<Node>& hit);
    void Release(PointerEventData& d, const Ref<Node>& hit);
    void MoveAndDrag(PointerEventData& d);

    std::map<int, PointerEventData> m_pointers;
    Ref<Node> m_selected;
};

} // namespace engine

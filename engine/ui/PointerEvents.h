#pragma once
// What a pointer (a finger or the mouse) tells the widgets, and the interface of the components
// that listen. The event system sends each kind of event to a node; every enabled component of
// that node that handles the kind hears it.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Node;

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = -1;          // the finger id, or -1 for the mouse
    Vec2 position{0.0f};         // pixels from the bottom-left corner
    Vec2 delta{0.0f};            // movement since the previous frame
    Vec2 pressPosition{0.0f};
    Ref<Node> pointerCurrentRaycast;  // the front-most raycast target under the pointer
    Ref<Node> pointerPress;           // the node that took the press
    Ref<Node> rawPointerPress;        // the target hit at the press
    Ref<Node> pointerDrag;            // the node that takes drags of this press
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    double clickTime = -1e9;
};

// Mixed into a component that hears pointer events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(PointerEventType type) const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

// Mixed into a component that can hold the selection (the focus of keyboard text).
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

} // namespace engine

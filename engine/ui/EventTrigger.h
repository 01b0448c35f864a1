#pragma once
// Calls its entries' callbacks for pointer events on its node. Like any handler of every kind
// it takes the node's presses and drags (a trigger inside a scroll view keeps drags for itself).
// A copy keeps the entries' kinds but not their callbacks (see Signal).
#include <deque>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"

namespace engine {

using EventTriggerType = PointerEventType;

class EventTrigger : public Cloneable<EventTrigger>, public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        Signal<PointerEventData&> callback;
    };
    std::deque<Entry> triggers;  // a deque: entries added by a callback leave the others in place

    // Appends an entry of that kind and returns it for its callback.
    Entry& Add(EventTriggerType type);

    bool HandlesPointer(PointerEventType) const override { return true; }
    void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }

private:
    void Run(EventTriggerType type, PointerEventData& d);
};

} // namespace engine

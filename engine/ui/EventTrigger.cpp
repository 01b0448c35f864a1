#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type) {
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back();
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& d) {
    // By index, and stopping when a callback destroyed the trigger; entries added on the way run too.
    Ref<EventTrigger> self(this);
    for (size_t i = 0; self && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(d);
}

} // namespace engine

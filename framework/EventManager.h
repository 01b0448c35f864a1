#pragma once
// A machine's event queue: first in, first out, exposing one event per step as CUR.
#include <deque>
#include <memory>
#include <optional>

#include "engine/Object.h"

// Events are untyped: any engine object (UI events are MainStateEvent records).
using EventRef = std::shared_ptr<engine::Object>;

class EventManager {
public:
    // Appends an event; a named UI event also reaches the analytics hook.
    void Push(EventRef ev);
    // Exposes the next queued event as CUR (none when the queue is empty).
    void Update();

    bool existEvent() const { return m_eventlist && !m_eventlist->empty(); }
    int countEvent() const { return m_eventlist ? static_cast<int>(m_eventlist->size()) : 0; }

    EventRef CUR;

private:
    std::optional<std::deque<EventRef>> m_eventlist{std::in_place};
};

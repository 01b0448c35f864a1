#pragma once
// Pairs one machine with one event queue and steps both once per frame.
#include <memory>
#include <string>

#include "framework/EventManager.h"
#include "framework/StateManager.h"

class EventMachine {
public:
    explicit EventMachine(std::unique_ptr<StateManager> machine);
    // A pair for a registered machine class; null when no class has the name.
    static std::unique_ptr<EventMachine> FromClassName(const std::string& className);
    template <class T>
    static std::unique_ptr<EventMachine> Of() { return std::make_unique<EventMachine>(std::make_unique<T>()); }

    // Clears the machine's states and selects its S_START for the next Update.
    void Start();
    // The queue exposes one event as CUR, then the machine takes one step.
    void Update();
    bool IsEnd() { return m_stateManager->IsEnd(); }

    // The pair: the machine and its queue (the machine's m_eventmanager points at it).
    std::unique_ptr<StateManager> m_stateManager;
    std::unique_ptr<EventManager> m_eventManager;
};

#pragma once
// The persistent host of the main flow machine UIMainControl, registered as "UIMainControl".
#include <memory>

#include "engine/Component.h"
#include "framework/EventMachine.h"

class UIMain : public engine::Component {
public:
    static inline UIMain* V = nullptr;

    std::unique_ptr<EventMachine> m_eventMachine;
    EventManager* m_eventManager = nullptr;
    StateManager* m_stateManager = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    ~UIMain() override;
    // Starts the main flow's pair (the root machine starts it directly instead).
    void Kick() { if (m_eventMachine) m_eventMachine->Start(); }
};

/*
 * Gives a machine a queue of its own and steps the two together; Start has to select the first
 * state before Update is of use.
 */
#include "framework/EventMachine.h"

EventMachine::EventMachine(std::unique_ptr<StateManager> machine)
    : m_stateManager(std::move(machine)), m_eventManager(std::make_unique<EventManager>()) {
    m_stateManager->m_eventmanager = m_eventManager.get();
}

std::unique_ptr<EventMachine> EventMachine::FromClassName(const std::string& className) {
    auto machine = MachineFactory::Create(className);
    if (!machine) return nullptr;
    return std::make_unique<EventMachine>(std::move(machine));
}

void EventMachine::Start() {
    m_stateManager->Init();
    m_stateManager->Start();
}

void EventMachine::Update() {
    // The queue goes first, so the state step sees this frame's event in CUR.
    m_eventManager->Update();
    m_stateManager->update();
}

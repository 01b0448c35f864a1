/*
 * Creates the MainControl machine in Awake, steps it on each Update and feeds its queue through
 * PushEvent. MainControl then resolves named receivers through the registry kept here. The
 * registry is static, so it does not depend on an instance of this component and its entries
 * outlast one.
 */
#include "framework/MainEventMachine.h"

#include "engine/Engine.h"
#include "framework/MainControl.h"

namespace {
constexpr const char* kRegistryError = "Unexpected! {1F67C4A2-3538-4645-9E39-C7BB7207B4E2}";
}

std::map<std::string, engine::Ref<StateManager>>& MainEventMachine::m_event_owner_list() {
    // Built on first use, so a machine can register before this component is awake.
    static std::map<std::string, engine::Ref<StateManager>> list;
    return list;
}

void MainEventMachine::Awake() {
    V = this;
    m_evmachine = EventMachine::Of<MainControl>();
    m_evmachine->Start();
}

void MainEventMachine::Update() {
    if (m_evmachine) m_evmachine->Update();
}

MainEventMachine::~MainEventMachine() {
    // Only the instance that V points to clears it, so destroying an older one leaves a newer one
    // in place.
    if (V == this) V = nullptr;
}

void MainEventMachine::PushEvent(MainStateEventId id, engine::Ref<engine::Object> control,
                                 std::optional<std::string> sendto, std::string name, EventValue obj,
                                 std::optional<engine::Vec3> pos) {
    // Needs Awake to have run, since that creates the machine that owns the queue.
    m_evmachine->m_eventManager->Push(
        std::make_shared<MainStateEvent>(id, control, std::move(sendto), std::move(name), std::move(obj), pos));
}

void MainEventMachine::Register(const std::string& name, StateManager* machine) {
    auto& list = m_event_owner_list();
    auto it = list.find(name);
    // An entry whose machine is gone no longer holds its name.
    if (it != list.end() && it->second) {
        engine::Engine::Current().log().Error(kRegistryError);
        return;
    }
    // Adds a new name or overwrites an entry whose machine is gone.
    list[name] = engine::Ref<StateManager>(machine);
}

void MainEventMachine::Revoke(const std::string& name) {
    auto& list = m_event_owner_list();
    auto it = list.find(name);
    // Only an absent name is an error. An entry whose machine is already gone can still be
    // revoked.
    if (it == list.end()) {
        engine::Engine::Current().log().Error(kRegistryError);
        return;
    }
    list.erase(it);
}

StateManager* MainEventMachine::GetStateManager(const std::string& name) {
    auto& list = m_event_owner_list();
    auto it = list.find(name);
    // Null stands both for an unknown name and for a machine that no longer exists.
    return it == list.end() ? nullptr : it->second.get();
}

EventManager* MainEventMachine::GetEventManager(const std::string& name) {
    StateManager* m = GetStateManager(name);
    return m ? m->GetEventManager() : nullptr;
}

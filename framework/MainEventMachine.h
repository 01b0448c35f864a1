#pragma once
// The root of the running system: steps the root machine MainControl, which starts the
// application and then routes every UI event; and the registry of running machines by name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "framework/EventMachine.h"
#include "framework/MainStateEvent.h"

class MainEventMachine : public engine::Component {
public:
    static inline MainEventMachine* V = nullptr;

    void Awake() override;
    void Update() override;
    ~MainEventMachine() override;

    // Builds an event from the six values and queues it on the main queue.
    void PushEvent(MainStateEventId id, engine::Ref<engine::Object> control, std::optional<std::string> sendto,
                   std::string name, EventValue obj = {}, std::optional<engine::Vec3> pos = std::nullopt);

    // The registry. Register refuses a present name and Revoke an absent one, with the engine
    // error line "Unexpected! {1F67C4A2-3538-4645-9E39-C7BB7207B4E2}".
    static void Register(const std::string& name, StateManager* machine);
    static void Revoke(const std::string& name);
    static StateManager* GetStateManager(const std::string& name);
    static EventManager* GetEventManager(const std::string& name);

    EventManager* m_evmanager() const { return m_evmachine ? m_evmachine->m_eventManager.get() : nullptr; }
    bool IsEnd() const { return m_evmachine && m_evmachine->IsEnd(); }

    std::unique_ptr<EventMachine> m_evmachine;

private:
    static std::map<std::string, engine::Ref<StateManager>>& m_event_owner_list();
};

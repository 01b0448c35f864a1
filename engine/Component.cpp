/*
 * Runs a component's enable and destroy callbacks, using flags to record which have been called.
 * Routines and the final release go through the current engine, so one must be running.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

// A copy starts its own life: not yet awoken, started or enabled-called.
Component::Component(const Component& o) : Object(o), m_enabled(o.m_enabled) {}

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    if (!m_node || !m_node->activeInHierarchy() || !IsAlive()) return;
    if (on && !m_enabledCalled) {
        // Setting m_awoken first keeps a SetEnabled call inside Awake from running Awake again.
        if (!m_awoken) { m_awoken = true; Awake(); }
        m_enabledCalled = true;
        OnEnable();
    } else if (!on && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && m_enabled && m_node && m_node->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine r) { return Engine::Current().StartRoutine(this, std::move(r)); }

void Component::StopRoutine(const RoutineHandle& h) { Engine::Current().StopRoutine(h); }

void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

void Component::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->m_destroyCalled = true;
    if (c->m_enabledCalled) { c->m_enabledCalled = false; c->OnDisable(); }
    // A component that was never awoken gets no OnDestroy.
    if (c->m_awoken) c->OnDestroy();
    // Must come before MarkDead: the engine matches routines by their host handles, which read
    // null once the component is dead.
    Engine::Current().StopRoutinesOf(c);
    c->MarkDead();
    Engine::Current().QueueDestroy(c);
}

std::string Component::ToString() const {
    return (m_node ? m_node->name() : std::string("?")) + " (" + Object::ToString() + ")";
}

} // namespace engine

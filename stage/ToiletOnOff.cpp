/*
 * Alternates two nodes by polling the engine clock.
 */
#include "stage/ToiletOnOff.h"

#include "engine/Engine.h"

void ToiletOnOff::Update() {
    const double now = engine::Engine::Current().time();
    if (now < m_timelimit) return;
    m_timelimit = now + kPeriod;
    engine::Node* a = m_obj1.get();
    // Read before the flip; without m_obj1 it is false, so m_obj2 gets hidden.
    const bool was = a && a->activeSelf();
    if (a) a->SetActive(!was);
    if (engine::Node* b = m_obj2.get()) b->SetActive(was);
}

#pragma once
// A collider node below a unit's bone that reports its contacts to the unit: on entering,
// staying in or leaving another collider it sends {own node name, other node name, state} up to
// the AnimalUnit above it and logs the event. Dormant: nothing in the game adds these nodes
// (AnimalManager::AddAllUnitsCollider would), and the engine raises no trigger contacts, so the
// unit's reports stay empty and UNKNOWN.
#include <string>

#include "engine/Component.h"
#include "stage/AnimalUnit.h"

class AnimalUnitCollider : public engine::Cloneable<AnimalUnitCollider> {
public:
    // The contact entry points, called with the other collider's node.
    void OnTriggerEnter(engine::Node* other) { Report(other, AnimalUnit::ColliderState::ENTER); }
    void OnTriggerStay(engine::Node* other) { Report(other, AnimalUnit::ColliderState::STAY); }
    void OnTriggerExit(engine::Node* other) { Report(other, AnimalUnit::ColliderState::EXIT); }

private:
    void Report(engine::Node* other, AnimalUnit::ColliderState state);
};

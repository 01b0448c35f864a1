/*
 * Logs each contact and passes it to the nearest AnimalUnit at or above the collider's own node;
 * with no unit there, the log line is all that remains.
 */
#include "stage/AnimalUnitCollider.h"

#include "engine/Node.h"
#include "framework/Debug.h"
#include "util/EnumUtil.h"

void AnimalUnitCollider::Report(engine::Node* other, AnimalUnit::ColliderState state) {
    const std::string otherName = other ? other->name() : "";
    Debug::Log(node()->name() + " " + EnumUtil::ToString(state) + " " + otherName);
    for (engine::Node* n = node(); n; n = n->parent())
        if (AnimalUnit* unit = n->GetComponent<AnimalUnit>()) {
            unit->Report_collider(node()->name(), otherName, state);
            return;
        }
}

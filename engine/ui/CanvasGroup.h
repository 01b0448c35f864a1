#pragma once
// A group over a UI subtree: its alpha multiplies every graphic below it, and it can make the
// subtree's widgets not interactable and its graphics not hit by pointers. Groups nest; one that
// ignores its parent groups stops the chain above it.
#include "engine/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups on the node and above it (0 to 1).
    static float AlphaOf(const Node* n);
    // Whether every enabled group on the node and above it lets widgets react.
    static bool InteractableAt(const Node* n);
    // Whether every enabled group on the node and above it lets pointers hit graphics.
    static bool BlocksRaycastsAt(const Node* n);
};

} // namespace engine

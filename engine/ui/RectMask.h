#pragma once
// Clips the UI below its node to its rectangle: what lies outside is neither drawn nor hit by
// pointers (the viewport of a scroll view).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Node;

class RectMask : public Cloneable<RectMask> {
public:
    // Whether a point of the root canvas's space lies inside every enabled mask on the node and
    // above it.
    static bool PassesMasks(const Node* n, const Vec2& rootPoint);
};

} // namespace engine

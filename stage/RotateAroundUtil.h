#pragma once
// Turning a node about a world axis through a point: its position swings round the point and its
// orientation turns with it, so a camera that looked at the point keeps looking at it. The
// in-game camera's drags and the birth scene's circling camera both turn this way.
#include "engine/Math.h"
#include "engine/Node.h"

class RotateAroundUtil {
public:
    // Turns the node about the world axis through the point by the angle in degrees.
    static void RotateAround(engine::Node* n, const engine::Vec3& point, const engine::Vec3& axis, float degrees);
};

#pragma once
// The main hamster as the movement layer moves it: where a floor point lies at its height, and
// turning it to face a point.
#include "engine/Math.h"
#include "engine/Node.h"

class MoveAI2_HamsterUtil {
public:
    // The main hamster's node; null while there is none.
    static engine::Node* Model();
    // The point with y replaced by the hamster's height (unchanged without a hamster).
    static engine::Vec3 AtOwnHeight(const engine::Vec3& point);
    // Turns the hamster about the vertical axis so that it faces the point; nothing when the
    // point lies straight above or below it.
    static void LookAt(const engine::Vec3& point);
};

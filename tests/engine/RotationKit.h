#pragma once
// Rotations for the animation tests.
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

// A turn of that many degrees about the y axis.
inline engine::Quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vec3(0.0f, 1.0f, 0.0f));
}

// The angle between two rotations in degrees (q and -q count as one).
inline float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

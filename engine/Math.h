#pragma once
// Vectors, rotations and matrices of the platform layer (glm), and the Euler convention.
//
// Axes: y up, +z forward, x right (a left-handed frame). Euler angles are degrees; a rotation
// (x, y, z) turns first about z, then about x, then about y, so q = qy * qx * qz. Angles read
// back from a rotation lie in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);
inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Default text forms: components in parentheses, separated by ", ", two decimals.
std::string ToText(const Vec2& v);
std::string ToText(const Vec3& v);
std::string ToText(const Quat& q);

} // namespace engine

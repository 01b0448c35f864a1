#include "engine/Math.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace engine {
namespace {

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of a value just below 0 can round up to 360
    return r;
}

std::string Fixed2(float f) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    return buf;
}

// "(a, b, ...)" with two decimals each; appended piece by piece, which GCC 12's overlap check
// (-Wrestrict) does not misread as it does "(" + a temporary string.
std::string Parenthesised(std::initializer_list<float> parts) {
    std::string out = "(";
    for (const float f : parts) {
        if (out.size() > 1) out += ", ";
        out += Fixed2(f);
    }
    out += ')';
    return out;
}

} // namespace

Quat EulerToQuat(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 QuatToEuler(const Quat& qin) {
    const Quat q = glm::normalize(qin);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]. Row 1, column 2 holds -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999995f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(sx > 0 ? m[1][0] : -m[1][0], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

std::string ToText(const Vec2& v) { return Parenthesised({v.x, v.y}); }
std::string ToText(const Vec3& v) { return Parenthesised({v.x, v.y, v.z}); }
std::string ToText(const Quat& q) { return Parenthesised({q.x, q.y, q.z, q.w}); }

} // namespace engine

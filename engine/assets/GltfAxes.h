#pragma once
// glTF files are right-handed (+z towards the viewer), the engine left-handed (+z forward): a
// file and the engine see each other mirrored in z. The same flip converts both ways; triangle
// winding reverses with it, so front faces stay front faces.
#include "engine/Math.h"

namespace engine::gltf_axes {

inline Vec3 Flip(const Vec3& v) { return {v.x, v.y, -v.z}; }
inline Quat Flip(const Quat& q) { return Quat(q.w, -q.x, -q.y, q.z); }
inline Mat4 Flip(const Mat4& m) {
    Mat4 s(1.0f);
    s[2][2] = -1.0f;
    return s * m * s;
}

}  // namespace engine::gltf_axes

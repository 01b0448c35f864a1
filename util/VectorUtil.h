#pragma once
// Per-component operations on 3D vectors, a Catmull-Rom point, polyline lengths, the distance
// of a point from a line and the wrapping of texture coordinates. Every operation returns a new
// vector.
#include <array>
#include <optional>
#include <vector>

#include "engine/Math.h"

class VectorUtil {
public:
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;

    static Vec3 Set_X(const Vec3& p, float v) { return Vec3(v, p.y, p.z); }
    static Vec3 Set_Y(const Vec3& p, float v) { return Vec3(p.x, v, p.z); }
    static Vec3 Set_Z(const Vec3& p, float v) { return Vec3(p.x, p.y, v); }
    // The same as Set_X, Set_Y, Set_Z: the component is replaced, not added to.
    static Vec3 Affect_X(const Vec3& p, float v) { return Set_X(p, v); }
    static Vec3 Affect_Y(const Vec3& p, float v) { return Set_Y(p, v); }
    static Vec3 Affect_Z(const Vec3& p, float v) { return Set_Z(p, v); }
    static Vec3 Affect_XY(const Vec3& p, float x, float y) { return Vec3(x, y, p.z); }
    static Vec3 Affect_YZ(const Vec3& p, float y, float z) { return Vec3(p.x, y, z); }
    static Vec3 Affect_XZ(const Vec3& p, float x, float z) { return Vec3(x, p.y, z); }

    static Vec3 Zero_X(const Vec3& p) { return Vec3(0.0f, p.y, p.z); }
    static Vec3 Zero_Y(const Vec3& p) { return Vec3(p.x, 0.0f, p.z); }
    static Vec3 Zero_Z(const Vec3& p) { return Vec3(p.x, p.y, 0.0f); }
    static Vec3 Zero_XY(const Vec3& p) { return Vec3(0.0f, 0.0f, p.z); }
    static Vec3 Zero_XZ(const Vec3& p) { return Vec3(0.0f, p.y, 0.0f); }
    static Vec3 Zero_YZ(const Vec3& p) { return Vec3(p.x, 0.0f, 0.0f); }

    static Vec3 Minus_X(const Vec3& p) { return Vec3(-p.x, p.y, p.z); }
    static Vec3 Minus_Y(const Vec3& p) { return Vec3(p.x, -p.y, p.z); }
    static Vec3 Minus_Z(const Vec3& p) { return Vec3(p.x, p.y, -p.z); }
    static Vec3 Minus_YZ(const Vec3& p) { return Vec3(p.x, -p.y, -p.z); }

    static Vec3 Add(const Vec3& p, float d) { return Vec3(p.x + d, p.y + d, p.z + d); }
    static Vec3 Add_X(const Vec3& p, float d) { return Vec3(p.x + d, p.y, p.z); }
    static Vec3 Add_Y(const Vec3& p, float d) { return Vec3(p.x, p.y + d, p.z); }
    static Vec3 Add_Z(const Vec3& p, float d) { return Vec3(p.x, p.y, p.z + d); }
    static Vec3 Add_XZ(const Vec3& p, float dx, float dz) { return Vec3(p.x + dx, p.y, p.z + dz); }

    static Vec3 Scale(const Vec3& p, const Vec3& s) { return p * s; }
    static Vec3 Scale(const Vec3& p, float sx, float sy, float sz) { return Vec3(p.x * sx, p.y * sy, p.z * sz); }
    static Vec3 Abs(const Vec3& p) { return glm::abs(p); }
    // Per component: limited to [min, max] when min < max; left alone otherwise.
    static Vec3 Clamp(const Vec3& p, const Vec3& min, const Vec3& max);
    static Vec3 Replace_XY(const Vec3& p) { return Vec3(p.y, p.x, p.z); }
    static Vec2 Vector2_XZ(const Vec3& p) { return Vec2(p.x, p.z); }
    static Vec3 ToVector3(const Vec2& v) { return Vec3(v.x, v.y, 0.0f); }
    static std::vector<float> ToFloat3(const Vec3& p) { return {p.x, p.y, p.z}; }
    // (a[0], a[1], a[2]) for an array of more than two elements; (0, 0, 0) otherwise.
    static Vec3 ToVector3(const std::optional<std::vector<float>>& a);
    static Vec3 ToVector3(const std::vector<float>& a) { return ToVector3(std::optional<std::vector<float>>(a)); }
    // Every component of the two differs by at most e.
    static bool IsEqual(const Vec3& a, const Vec3& b, float e);

    // The point at t of the uniform Catmull-Rom curve from p1 (t = 0) to p2 (t = 1).
    static Vec3 CutmullRomSpline(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);
    // The length of the polyline; pairs closer than 1e-5 add nothing; fewer than two points give 0.
    static float GetLength(const std::vector<Vec3>& points);
    // The distance of p from the infinite line through a and b (not a number when a = b).
    static float GetLengthPointFromLine(const Vec3& p, const Vec3& a, const Vec3& b);
    // Each component wrapped into [0, 1).
    static Vec2 UVClamp01(const Vec2& uv);
    static float UVClamp01(float a);
};

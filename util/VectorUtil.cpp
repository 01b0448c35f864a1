/*
 * Implements the vector helpers that need a loop, a branch or a formula; they are pure functions
 * of their arguments.
 */
#include "util/VectorUtil.h"

#include <cmath>

engine::Vec3 VectorUtil::Clamp(const Vec3& p, const Vec3& min, const Vec3& max) {
    Vec3 out = p;
    for (int i = 0; i < 3; ++i)
        if (min[i] < max[i]) out[i] = out[i] < min[i] ? min[i] : (out[i] > max[i] ? max[i] : out[i]);
    return out;
}

engine::Vec3 VectorUtil::ToVector3(const std::optional<std::vector<float>>& a) {
    if (!a || a->size() <= 2) return Vec3(0.0f);
    return Vec3((*a)[0], (*a)[1], (*a)[2]);
}

bool VectorUtil::IsEqual(const Vec3& a, const Vec3& b, float e) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) <= e)) return false;
    // The negated test above makes a NaN component compare as unequal.
    return true;
}

engine::Vec3 VectorUtil::CutmullRomSpline(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 1 the p0, p1 and p3 terms cancel, leaving 0.5 * 2 * p2.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float VectorUtil::GetLength(const std::vector<Vec3>& points) {
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 d = points[i] - points[i - 1];
        const float sq = glm::dot(d, d);
        // Compares squares, 1e-5 squared being 1e-10, so skipped pairs need no root.
        if (sq < 1e-10f) continue;
        total += std::sqrt(sq);
    }
    return total;
}

float VectorUtil::GetLengthPointFromLine(const Vec3& p, const Vec3& a, const Vec3& b) {
    // The parallelogram's area divided by its base is its height.
    return glm::length(glm::cross(p - a, b - a)) / glm::length(b - a);
}

float VectorUtil::UVClamp01(float a) {
    // -0.25 becomes 0.75; a tiny negative may round up to 1, which fmod turns into 0.
    if (a < 0.0f) a -= std::floor(a);
    return std::fmod(a, 1.0f);
}

engine::Vec2 VectorUtil::UVClamp01(const Vec2& uv) { return Vec2(UVClamp01(uv.x), UVClamp01(uv.y)); }

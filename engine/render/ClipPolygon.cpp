/*
 * Cuts a convex polygon with one half-space after another, each pass working on the vertices the
 * pass before kept, and gives up once fewer than three remain. Everything stays in homogeneous
 * coordinates, so the caller can divide by w afterwards. The winding sum at the end works on
 * points already divided.
 */
#include "engine/render/ClipPolygon.h"

#include <array>
#include <functional>

namespace engine {
namespace {

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return ClipVertex{a.clip + (b.clip - a.clip) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// One Sutherland-Hodgman pass against the half-space distance(v) >= 0.
std::vector<ClipVertex> ClipAgainst(const std::vector<ClipVertex>& in,
                                    const std::function<float(const Vec4&)>& distance) {
    std::vector<ClipVertex> out;
    if (in.empty()) return out;
    out.reserve(in.size() + 2);
    for (size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& cur = in[i];
        const ClipVertex& next = in[(i + 1) % in.size()];
        const float dc = distance(cur.clip);
        const float dn = distance(next.clip);
        if (dc >= 0.0f) out.push_back(cur);
        // The ends lie on different sides, so the edge crosses the plane: distances 3 and -1 give
        // t = 3 / 4. A vertex exactly on the plane counts as inside.
        if ((dc >= 0.0f) != (dn >= 0.0f)) {
            const float denom = dc - dn;
            if (denom != 0.0f) out.push_back(Lerp(cur, next, dc / denom));
        }
    }
    return out;
}

}  // namespace

std::vector<ClipVertex> ClipPolygon(std::vector<ClipVertex> polygon, float guard) {
    const std::array<std::function<float(const Vec4&)>, 6> planes = {
        [](const Vec4& v) { return v.z + v.w; },
        [](const Vec4& v) { return v.w - v.z; },
        [guard](const Vec4& v) { return guard * v.w + v.x; },
        [guard](const Vec4& v) { return guard * v.w - v.x; },
        [guard](const Vec4& v) { return guard * v.w + v.y; },
        [guard](const Vec4& v) { return guard * v.w - v.y; },
    };
    for (const auto& plane : planes) {
        polygon = ClipAgainst(polygon, plane);
        if (polygon.size() < 3) return {};
    }
    // A point on the near plane of a perspective view may still carry w = 0.
    for (const ClipVertex& v : polygon)
        if (!(v.clip.w > 1e-6f)) return {};
    return polygon;
}

// The shoelace sum, closing back to the first point: the counter-clockwise unit square gives 2. An
// empty polygon gives 0.
float SignedArea2(const std::vector<Vec2>& ndc) {
    float sum = 0.0f;
    for (size_t i = 0; i < ndc.size(); ++i) {
        const Vec2& a = ndc[i];
        const Vec2& b = ndc[(i + 1) % ndc.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace engine

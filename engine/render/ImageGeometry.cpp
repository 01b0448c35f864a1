/*
 * Computes flat pieces of the unit square or of a rectangle for drawing images, keeping no state
 * and making no drawing calls. FillTriangles normalizes its arguments, then hands straight fills
 * to Quad and radial ones to Fan, which finds the rim of the swept part with RayExit and splits it
 * into triangles. Angles have y pointing up, so a positive sweep turns counterclockwise.
 * SlicedPatches and FitAspect stand apart and work in the caller's rectangle units.
 */
#include "engine/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Where the ray from the point (inside the unit square or on its edge) along the angle
// leaves the square.
Vec2 RayExit(const Vec2& c, float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // Each axis the ray moves along gives the distance to the side ahead, and the nearest wins.
    // Near-zero components are skipped: from (0, 0) at 90 degrees the cosine is about -4e-8, and
    // -c.x / d.x would end the ray at once.
    if (d.x > 1e-7f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0.0f;
    return glm::clamp(c + d * std::max(t, 0.0f), Vec2(0.0f), Vec2(1.0f));
}

// A fan around the centre from the start angle over the sweep (degrees, signed: negative
// turns clockwise). The square's corners inside the sweep join the rim, so every rim edge
// runs along the square's border.
std::vector<Triangle2> Fan(const Vec2& center, float startDeg, float sweepDeg) {
    struct RimPoint {
        float along;  // degrees from the start, in the sweep's direction
        Vec2 p;
    };
    const float dir = sweepDeg < 0.0f ? -1.0f : 1.0f;
    const float span = std::fabs(sweepDeg);
    std::vector<RimPoint> rim{{0.0f, RayExit(center, Radians(startDeg))},
                              {span, RayExit(center, Radians(startDeg + sweepDeg))}};
    const Vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (const Vec2& k : corners) {
        const Vec2 v = k - center;
        // A centre that lies on a corner has no direction to it.
        if (glm::length(v) < 1e-6f) continue;
        const float deg = std::atan2(v.y, v.x) * 180.0f / kPi;
        float along = std::fmod((deg - startDeg) * dir, 360.0f);
        if (along < 0.0f) along += 360.0f;
        // The bounds are strict since both ends are on the rim already. From (0.5, 0.5) with start
        // -90 and sweep -90, corner (0, 0) lies at -135, so its along is 45 and the rim runs (0.5,
        // 0), (0, 0), (0, 0.5).
        if (along > 0.0f && along < span) rim.push_back({along, k});
    }
    std::sort(rim.begin(), rim.end(), [](const RimPoint& a, const RimPoint& b) { return a.along < b.along; });
    std::vector<Triangle2> out;
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        const Triangle2 t{center, rim[i].p, rim[i + 1].p};
        const float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
        // The area's sign follows the sweep, so only its size is tested; the winding differs
        // between clockwise and counterclockwise fills.
        if (std::fabs(area) > 1e-9f) out.push_back(t);
    }
    return out;
}

std::vector<Triangle2> Quad(float x0, float y0, float x1, float y1) {
    if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return {};
    return {Triangle2{Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y1)}, Triangle2{Vec2(x0, y0), Vec2(x1, y1), Vec2(x1, y0)}};
}

}  // namespace

std::vector<Triangle2> FillTriangles(Image::FillMethod method, int origin, bool clockwise, float amount) {
    const float a = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0.0f) return {};
    // Wraps the origin into 0..3, negative values too: -1 becomes 3 and 5 becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    const float turn = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case Image::FillMethod::Horizontal:
            return o == 1 ? Quad(1.0f - a, 0.0f, 1.0f, 1.0f) : Quad(0.0f, 0.0f, a, 1.0f);
        case Image::FillMethod::Vertical:
            return o == 1 ? Quad(0.0f, 1.0f - a, 1.0f, 1.0f) : Quad(0.0f, 0.0f, 1.0f, a);
        case Image::FillMethod::Radial90: {
            const Vec2 centers[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
            const float base[4] = {0.0f, -90.0f, 180.0f, 90.0f};
            // The base is where the counterclockwise quarter begins; a clockwise fill starts at
            // the other end and turns back. Origin 0, clockwise, amount 0.5: start 90, sweep -45,
            // the half above the diagonal.
            const float start = clockwise ? base[o] + 90.0f : base[o];
            return Fan(centers[o], start, turn * 90.0f * a);
        }
        case Image::FillMethod::Radial180: {
            const Vec2 centers[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
            const float base[4] = {0.0f, -90.0f, 180.0f, 90.0f};
            const float start = clockwise ? base[o] + 180.0f : base[o];
            return Fan(centers[o], start, turn * 180.0f * a);
        }
        case Image::FillMethod::Radial360: {
            const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            if (a >= 1.0f) return Quad(0.0f, 0.0f, 1.0f, 1.0f);
            return Fan(Vec2(0.5f, 0.5f), starts[o], turn * 360.0f * a);
        }
    }
    return {};
}

std::vector<SlicedPatch> SlicedPatches(const Rect& rect, const Vec4& border, const Vec4& uvBorder) {
    Vec4 b = glm::max(border, Vec4(0.0f));
    const float w = std::max(rect.width, 0.0f), h = std::max(rect.height, 0.0f);
    // Width 10 with borders 15 and 5 scales by 0.5 to 7.5 and 2.5, which leaves a middle of no
    // width.
    if (b.x + b.z > w && b.x + b.z > 0.0f) {
        const float k = w / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > h && b.y + b.w > 0.0f) {
        const float k = h / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + w - b.z, rect.x + w};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + h - b.w, rect.y + h};
    // Not scaled along with the borders, so a shrunken corner still shows its whole part of the
    // picture.
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    std::vector<SlicedPatch> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect pos{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (pos.width <= 1e-6f || pos.height <= 1e-6f) continue;
            out.push_back({pos, Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
        }
    return out;
}

Rect FitAspect(const Rect& rect, float aspect) {
    // The negated test also catches a NaN aspect, which returns the rectangle unchanged.
    if (!(aspect > 0.0f) || !std::isfinite(aspect) || rect.height <= 0.0f || rect.width <= 0.0f) return rect;
    const float rectAspect = rect.width / rect.height;
    // A rectangle of 200 by 100 at aspect 1 becomes 100 by 100, moved right by 50.
    if (rectAspect > aspect) {
        const float w = rect.height * aspect;
        return Rect{rect.x + (rect.width - w) / 2.0f, rect.y, w, rect.height};
    }
    const float h = rect.width / aspect;
    return Rect{rect.x, rect.y + (rect.height - h) / 2.0f, rect.width, h};
}

}  // namespace engine

#pragma once
// Small geometric value types shared by cameras, meshes, physics and the UI: a rectangle, a ray
// and an axis-aligned box.
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

// A rectangle: position of its lower-left corner (x, y) and its size. Screen rectangles are in
// pixels from the bottom-left corner; viewport rectangles are fractions of the screen.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 position() const { return Vec2(x, y); }
    Vec2 size() const { return Vec2(width, height); }
    Vec2 center() const { return Vec2(x + width / 2.0f, y + height / 2.0f); }
    // Lower edges inclusive, upper edges exclusive.
    bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// A half-line from an origin along a unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalized; a zero direction stays zero.
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Normalized(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }

    static Vec3 Normalized(const Vec3& d) {
        const float len = glm::length(d);
        return len > 1e-5f ? d / len : Vec3(0.0f);
    }
};

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(const Vec3& lo, const Vec3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    // Grows the box to hold the point.
    void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(const Vec3& p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine

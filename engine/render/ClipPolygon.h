#pragma once
// Clipping of triangles in homogeneous clip space before they are projected: a polygon is cut
// at the near and far planes (points behind the camera cannot be divided by their w) and at a
// guard band a little larger than the view, so the rasteriser never sees huge coordinates.
#include <vector>

#include "engine/Math.h"

namespace engine {

struct ClipVertex {
    Vec4 clip{0.0f, 0.0f, 0.0f, 1.0f};  // projection x view x model x position
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

// The convex polygon cut to -w <= z <= w and |x|, |y| <= guard x w; empty when nothing is left.
// Attributes are interpolated linearly in clip space along the cut edges.
std::vector<ClipVertex> ClipPolygon(std::vector<ClipVertex> polygon, float guard = 2.0f);

// Twice the signed area of a polygon in normalized device coordinates (x right, y up):
// negative for clockwise winding, which is how front faces appear.
float SignedArea2(const std::vector<Vec2>& ndc);

}  // namespace engine

#pragma once
// The shapes an image widget draws, in the image rectangle's normalized space (0..1 from the
// lower-left corner): the visible part of a filled image, the nine patches of a sliced one and
// the fitted rectangle of one that keeps its sprite's aspect.
#include <array>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"

namespace engine {

using Triangle2 = std::array<Vec2, 3>;

// Triangles covering the part of the rectangle that a fill of the amount shows. The same
// points are the texture coordinates within the sprite's picture. Nothing for an amount of 0.
//   Horizontal: origin 0 left, 1 right.      Vertical: origin 0 bottom, 1 top.
//   Radial90: around corner 0 lower left, 1 upper left, 2 upper right, 3 lower right.
//   Radial180: around the middle of edge 0 bottom, 1 left, 2 top, 3 right.
//   Radial360: around the centre, starting at 0 bottom, 1 right, 2 top, 3 left.
std::vector<Triangle2> FillTriangles(Image::FillMethod method, int origin, bool clockwise, float amount);

// One patch of a sliced image: where it lies (in the rectangle's own units) and what part of
// the picture it shows (normalized).
struct SlicedPatch {
    Rect position;
    Rect uv;
};

// The nine patches of a rectangle whose edges keep the border sizes (left, bottom, right, top,
// in the rectangle's units) and whose middle stretches; borders larger than the rectangle
// shrink in proportion. `uvBorder` is the same border in normalized picture units. Patches of
// no size are left out.
std::vector<SlicedPatch> SlicedPatches(const Rect& rect, const Vec4& border, const Vec4& uvBorder);

// The largest rectangle of the aspect (width over height) centred in the rectangle.
Rect FitAspect(const Rect& rect, float aspect);

}  // namespace engine

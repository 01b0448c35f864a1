#pragma once
// The rectangle of a screen-space UI node: anchors and pivot in normalized parent space, the
// anchored position of the pivot and the size delta, in canvas units.
//
// The rectangle's corners sit at the anchors plus the offsets: offsetMin from the lower-left
// anchor, offsetMax from the upper-right one. The size is the anchors' spread of the parent's
// size plus the size delta. The pivot lands at the anchor point interpolated by the pivot, moved
// by the anchored position.
//
// For a node with a rectangle, the rectangle places x and y; the node keeps z, rotation and
// scale. The canvas's layout pass writes the placement into the node's local position, so
// node matrices read right once a pass has run (Canvas::ForceUpdateCanvases).
#include <optional>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Node;

class RectTransform : public Cloneable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Corner offsets from the anchors.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    // Moves the lower-left (upper-right) corner to the offset, keeping the other corner.
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    // Sets the size along the axis, keeping the anchors: the size delta takes up what the
    // anchors' spread of the parent's size does not give.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The same with the parent's size along the axis given.
    void SetSizeWithCurrentAnchors(Axis axis, float size, float parentSize);

    // The parent rectangle's size; (0, 0) when the parent has no rectangle.
    Vec2 parentSize() const;
    // The rectangle's size.
    Vec2 size() const;
    // The rectangle in its own space: the pivot is at the origin.
    Rect rect() const;
    // Where the pivot lies in the parent's space: the parent rectangle's space (origin at its
    // pivot) when the parent has one, else the parent node's local space.
    Vec2 localPivotPosition() const;
    // Moves the pivot to a point of the parent's space (anchors and size kept).
    void SetLocalPivotPosition(const Vec2& p);

    // From the rectangle's space to the parent's space, and to the world.
    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    // From the rectangle's space to its root canvas's space (or, outside any canvas, to the
    // space of the topmost rectangle above it).
    Mat4 localToRoot() const;
    // A point of the root canvas's space in this rectangle's space; none when the placement
    // is degenerate (a zero scale).
    std::optional<Vec2> RootPointToLocal(const Vec2& rootPoint) const;
    // The four corners in world space: lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vec3 out[4]) const;

    // Writes the rectangle's placement into the node's local x and y (z kept), for this node
    // and every node with a rectangle below it.
    static void ApplyToNodes(Node* root);
};

// The rectangle of a node, or null when it has none.
RectTransform* RectOf(const Node* n);
// The width and height of a node's rectangle in canvas units (its parents' rectangles give
// the anchors' spread); a node without a rectangle has none.
Vec2 RectSizeOf(const Node* n);

} // namespace engine

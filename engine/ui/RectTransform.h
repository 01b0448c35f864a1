#pragma once
// The rectangle of a screen-space UI node: anchors and pivot in normalized parent space, the
// anchored position of the pivot and the size delta, in canvas units.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform : public Cloneable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Sets the size along the axis, keeping the anchors: the size delta takes up what the
    // anchors' spread does not give.
    void SetSizeWithCurrentAnchors(Axis axis, float size, float parentSize = 0.0f);
};

} // namespace engine

namespace engine {
// The width and height of a node's rectangle in canvas units (its parents' rectangles give
// the anchors' spread); a node without a rectangle has none.
Vec2 RectSizeOf(const Node* n);
} // namespace engine

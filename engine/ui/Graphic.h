#pragma once
// Base of the UI's drawn widgets (images and texts): a colour, and whether pointers hit it.
// Graphics draw in pre-order under their canvas, so a later sibling lies in front.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Pointers hit only graphics that are raycast targets.
    bool raycastTarget = true;

    // The nearest canvas on the node or above it, or null.
    Canvas* canvas() const;
    // The colour's alpha times the alphas of the canvas groups above: what the renderer draws.
    float alphaInHierarchy() const;
};

} // namespace engine

#pragma once
// The reference-resolution scaler of a canvas: how many screen pixels one canvas unit takes.
// The screens are laid out for 750 x 1334 units; with Expand the whole reference space stays on
// screen and the longer side grows (a 1536 x 2048 screen gives 1000.5 x 1334 units).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Vec2 referenceResolution{750.0f, 1334.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // With MatchWidthOrHeight: 0 follows the width, 1 the height, between blends them.
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit for a screen of that size (1 when the reference is empty).
    float ScaleFactorFor(Vec2 screenPixels) const;
    // The same for the device screen.
    float scaleFactor() const;
};

} // namespace engine

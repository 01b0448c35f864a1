/*
 * Derives pixels per canvas unit from the screen size and the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in log space, so opposite ratios cancel: 2 and 0.5 at m = 0.5 give 1, where a plain
    // average would give 1.25.
    return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor(Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

} // namespace engine

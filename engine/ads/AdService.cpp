/*
 * Turns the screen's density and height into a banner height in pixels, with 160 standing in for a
 * dpi of 0.
 */
#include "engine/ads/AdService.h"

namespace engine::ads {

float SmartBannerHeight(float dpi, float screenHeightPx, bool tablet, float margin) {
    const float s = (dpi > 0.0f ? dpi : 160.0f) / 160.0f;
    const float h = screenHeightPx / s;
    float height = 32.0f * s;
    // 320 dpi and 1920 px give s = 2, h = 960: 180 px.
    if (h > 720.0f || tablet)
        height = 90.0f * s;
    else if (h > 400.0f)
        height = 50.0f * s;
    if (margin > 0.0f) height += s * margin;
    return height;
}

}  // namespace engine::ads

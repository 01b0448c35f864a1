/*
 * Holds the process-wide screen profile and falls back to the full screen as safe area.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

Rect Screen::safeArea() {
    if (s_hasSafeArea) return s_safeArea;
    // Computed on each call, so it follows SetSize, whereas an area set explicitly stays as it
    // was.
    return Rect{0.0f, 0.0f, static_cast<float>(s_width), static_cast<float>(s_height)};
}

void Screen::SetSize(int width, int height) {
    s_width = std::max(width, 1);
    s_height = std::max(height, 1);
}

void Screen::SetSafeArea(const Rect& area) {
    s_safeArea = area;
    s_hasSafeArea = true;
}

void Screen::Reset() {
    s_width = kDefaultWidth;
    s_height = kDefaultHeight;
    s_dpi = 0.0f;
    s_model = "Generic Phone";
    s_hasSafeArea = false;
    s_safeArea = Rect{};
}

}  // namespace engine

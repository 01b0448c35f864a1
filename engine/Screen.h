#pragma once
// The device profile: the screen's size in pixels, its density, the device's model text and the
// safe area (the part of the screen no notch or rounded corner covers). A portrait phone of
// 750 x 1334 pixels until a test or the program says otherwise.
#include <string>

#include "engine/Geometry.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 750;
    static constexpr int kDefaultHeight = 1334;

    static int width() { return s_width; }
    static int height() { return s_height; }
    // Dots per inch; 0 when the device does not tell.
    static float dpi() { return s_dpi; }
    static const std::string& deviceModel() { return s_model; }
    // In pixels from the bottom-left corner; the whole screen unless set.
    static Rect safeArea();

    // Sizes below 1 pixel are raised to 1, so no conversion ever divides by zero.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { s_dpi = dpi < 0.0f ? 0.0f : dpi; }
    static void SetDeviceModel(std::string model) { s_model = std::move(model); }
    static void SetSafeArea(const Rect& area);
    // Back to the whole screen as the safe area.
    static void ClearSafeArea() { s_hasSafeArea = false; }
    // Back to the default profile.
    static void Reset();

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
    static inline float s_dpi = 0.0f;
    static inline std::string s_model = "Generic Phone";
    static inline bool s_hasSafeArea = false;
    static inline Rect s_safeArea{};
};

}  // namespace engine

#pragma once
// Rectangles for the immediate-mode debug GUI, which lays out in a 640 x 1136 reference of its
// own; GUI rectangles have their origin at the top left of the screen, in pixels.
#include <array>
#include <optional>

#include "engine/Geometry.h"
#include "engine/Math.h"

class GuiUtil {
public:
    static inline float reference_screen_height = 1136.0f;
    static inline float reference_screen_width = 640.0f;

    // A w x h reference rectangle centred in the screens' view, in pixels.
    static engine::Rect GetCenterRectOnScreen(float w, float h);
    // A position in a 1136-high space centred on the screen with y up, as a GUI rectangle.
    static engine::Rect GetButtonRect(const engine::Vec2& pos, float w, float h);
    // The button rectangles above, right of, below and left of pos, and at pos itself.
    static std::array<engine::Rect, 5> Get4DirButtons(const engine::Vec2& pos, float w, float h);
    // A pointer position (origin bottom left) in GUI coordinates (origin top left).
    static engine::Vec2 ConvertInputPosition(const engine::Vec2& pos, std::optional<float> screenHeight = std::nullopt);
};

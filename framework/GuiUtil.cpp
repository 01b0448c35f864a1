/*
 * Turns reference-space positions into pixel rectangles for the debug GUI. The centred rectangle
 * goes through ScreenDef's reference size and conversion, while the button helpers use the
 * reference height of GuiUtil alone.
 */
#include "framework/GuiUtil.h"

#include "engine/Screen.h"
#include "framework/ScreenDef.h"

engine::Rect GuiUtil::GetCenterRectOnScreen(float w, float h) {
    return ScreenDef::GetRealSize(
        engine::Rect{(ScreenDef::reference_width - w) / 2.0f, (ScreenDef::reference_height - h) / 2.0f, w, h});
}

// The height alone sets the scale and pos becomes the top left corner. On a 1280 x 2272 screen s
// is 2, so pos (100, 200) with size 50 x 40 gives x 840, y 736, size 100 x 80.
engine::Rect GuiUtil::GetButtonRect(const engine::Vec2& pos, float w, float h) {
    const float sw = static_cast<float>(engine::Screen::width());
    const float s = static_cast<float>(engine::Screen::height()) / reference_screen_height;
    // x = screen width / 2 + s * pos.x; y = screen height / 2 - s * pos.y.
    return engine::Rect{sw / 2.0f + s * pos.x, s * (reference_screen_height / 2.0f - pos.y), s * w, s * h};
}

// Offsets of exactly one w or h are added before scaling, so neighbours share an edge with the
// middle button.
std::array<engine::Rect, 5> GuiUtil::Get4DirButtons(const engine::Vec2& pos, float w, float h) {
    return {GetButtonRect(pos + engine::Vec2(0.0f, h), w, h), GetButtonRect(pos + engine::Vec2(w, 0.0f), w, h),
            GetButtonRect(pos - engine::Vec2(0.0f, h), w, h), GetButtonRect(pos - engine::Vec2(w, 0.0f), w, h),
            GetButtonRect(pos, w, h)};
}

engine::Vec2 GuiUtil::ConvertInputPosition(const engine::Vec2& pos, std::optional<float> screenHeight) {
    const float h = screenHeight.value_or(static_cast<float>(engine::Screen::height()));
    return engine::Vec2(pos.x, h - pos.y);
}

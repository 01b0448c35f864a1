/*
 * Scales a size and splits the leftover space evenly: ratio 0.5 of width 200 gives x 50, width
 * 100.
 */
#include "util/ScreenUtil.h"

#include "engine/Screen.h"

engine::Rect ScreenUtil::GetCenterRect(float wr, float hr, float w, float h) {
    if (w < 0) w = static_cast<float>(engine::Screen::width());
    if (h < 0) h = static_cast<float>(engine::Screen::height());
    const float rw = w * wr;
    const float rh = h * hr;
    return engine::Rect{(w - rw) / 2.0f, (h - rh) / 2.0f, rw, rh};
}

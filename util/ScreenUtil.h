#pragma once
// Screen rectangles.
#include "engine/Geometry.h"

class ScreenUtil {
public:
    // The rectangle of wr x hr of the size w x h, centred in it: ((w - w*wr) / 2, (h - h*hr) / 2,
    // w*wr, h*hr). A negative w or h stands for the screen's width or height in pixels.
    static engine::Rect GetCenterRect(float wr, float hr, float w, float h);
};

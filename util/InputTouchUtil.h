#pragma once
// The screen position and movement of touches (touch only: no mouse path), in pixels from the
// bottom-left corner of the screen.
#include <optional>

#include "engine/Input.h"
#include "engine/Math.h"

class InputTouchUtil {
public:
    // The position (x, y, 0) of the touch when exactly one is down; else none.
    static std::optional<engine::Vec3> GetTouchPosition();
    // The same, only while that touch is in the given phase.
    static std::optional<engine::Vec3> GetTouchPosition(engine::TouchPhase phase);
    // The movement (dx, dy, 0) since the previous frame of the only touch; else none.
    static std::optional<engine::Vec3> GetDeltaPosition();
    // Touch 0's position into `first` and touch 1's into `second` where they exist (both start
    // as none); returns the number of touches.
    static int ExGetTouchPos(std::optional<engine::Vec3>& first, std::optional<engine::Vec3>& second);
};

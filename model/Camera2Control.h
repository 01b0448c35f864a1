#pragma once
// The in-game camera's modes, as the key store keeps the last one. The camera component itself
// belongs to the stage.
#include "util/EnumInfo.h"

#define CAMERA2CONTROL_MODE_VALUES(X) X(FREECAM, 0) X(NESTCAM, 1) X(HAMCAM, 2) X(NONE, 3)

class Camera2Control {
public:
    ENUM_CLASS(MODE, CAMERA2CONTROL_MODE_VALUES);
};

ENUM_INFO(Camera2Control::MODE, CAMERA2CONTROL_MODE_VALUES)

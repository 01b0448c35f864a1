#pragma once
// The views of the in-game camera. The key store keeps the last one chosen, so the values live
// here, below the stage; the camera component names them Camera2Control::MODE.
#include "util/EnumInfo.h"

#define CAMERA2CONTROL_MODE_VALUES(X) X(FREECAM, 0) X(NESTCAM, 1) X(HAMCAM, 2) X(NONE, 3)
ENUM_CLASS(Camera2Mode, CAMERA2CONTROL_MODE_VALUES);
ENUM_INFO(Camera2Mode, CAMERA2CONTROL_MODE_VALUES)

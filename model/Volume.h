#pragma once
// The player's sound volume levels, from silent (v0) to full (v3).
#include "util/EnumInfo.h"

#define VOLUME_VALUES(X) X(v0, 0) X(v1, 1) X(v2, 2) X(v3, 3)
ENUM_CLASS(Volume, VOLUME_VALUES);
ENUM_INFO(Volume, VOLUME_VALUES)

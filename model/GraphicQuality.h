#pragma once
// The player's graphics quality levels, lowest (q1) to highest (q4).
#include "util/EnumInfo.h"

#define GRAPHICQUALITY_VALUES(X) X(q1, 0) X(q2, 1) X(q3, 2) X(q4, 3)
ENUM_CLASS(GraphicQuality, GRAPHICQUALITY_VALUES);
ENUM_INFO(GraphicQuality, GRAPHICQUALITY_VALUES)

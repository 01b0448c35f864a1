#pragma once
// Which model event data belongs to: the adult model (parent) or the child model (child).
#include "util/EnumInfo.h"

#define HAMSTERGROWTH_VALUES(X) X(parent, 0) X(child, 1)
ENUM_CLASS(HamsterGrowth, HAMSTERGROWTH_VALUES);
ENUM_INFO(HamsterGrowth, HAMSTERGROWTH_VALUES)

#pragma once
// A build mode; declared with the shared enumerations, read by nothing.
#include "util/EnumInfo.h"

#define APPMODE_VALUES(X) X(MODE_DEBUG, 0) X(MODE_RELEASE, 1)
ENUM_CLASS(AppMode, APPMODE_VALUES);
ENUM_INFO(AppMode, APPMODE_VALUES)

#pragma once
// Who plays a script motion event.
#include "util/EnumInfo.h"

#define MOVECMDEVENTTYPE_VALUES(X) X(none, 0) X(parent_only, 1) X(child_only, 2) X(parent_and_child, 3)
ENUM_CLASS(MoveCmdEventType, MOVECMDEVENTTYPE_VALUES);
ENUM_INFO(MoveCmdEventType, MOVECMDEVENTTYPE_VALUES)

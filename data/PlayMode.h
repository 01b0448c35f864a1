#pragma once
// Whether the current animal type is still in its first-run tutorial or in play.
#include "util/EnumInfo.h"

#define PLAYMODE_VALUES(X) X(TUTORIAL, 0) X(PLAY, 1)
ENUM_CLASS(PlayMode, PLAYMODE_VALUES);
ENUM_INFO(PlayMode, PLAYMODE_VALUES)

#pragma once
// Which stage is built (G::stage_type): the game stage, a camera-overlay view or the model test.
#include "util/EnumInfo.h"

#define STAGETYPE_VALUES(X) \
    X(GAME_STAGE_REV0, 0) X(GAME_STAGE_REV1, 1) X(AR_MARKER, 2) X(AR_GROUNDPLANE, 3) X(MODEL_DEBUG, 4)
ENUM_CLASS(StageType, STAGETYPE_VALUES);
ENUM_INFO(StageType, STAGETYPE_VALUES)

#pragma once
// Which home feature is open (G::play_ui_mode); the message line shows that feature's messages.
#include "util/EnumInfo.h"

#define PLAYUIMODE_VALUES(X) \
    X(none, 0)               \
    X(Home, 1)               \
    X(Food, 2)               \
    X(Touch, 3)              \
    X(Shop, 4)               \
    X(Album, 5)              \
    X(AR, 6)                 \
    X(Option, 7)
ENUM_CLASS(PlayUIMode, PLAYUIMODE_VALUES);
ENUM_INFO(PlayUIMode, PLAYUIMODE_VALUES)

#pragma once
// The steps of the guided cafe tutorial (G::tutoadv_mode).
#include "util/EnumInfo.h"

#define TUTOADVMODE_VALUES(X)     \
    X(none, 0)                    \
    X(GO_CAFE_FROM_HOME, 1)       \
    X(GO_FRIEND_LIST_W_1STMSG, 2) \
    X(GO_FRIEND_LIST, 3)          \
    X(CAFE_TURO_DONE, 4)          \
    X(ABORT_TUTO, 5)
ENUM_CLASS(TutoAdvMode, TUTOADVMODE_VALUES);
ENUM_INFO(TutoAdvMode, TUTOADVMODE_VALUES)

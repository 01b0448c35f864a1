#pragma once
// The moments at which the home message line looks for a new message.
#include "util/EnumInfo.h"

#define MSGCHECKTIMING_VALUES(X) \
    X(none, 0)                   \
    X(ai_check, 1)               \
    X(move_cmd, 2)               \
    X(give_food, 3)              \
    X(purchased, 4)              \
    X(friendship_mid, 5)         \
    X(friendship_start, 6)       \
    X(friendship_comp, 7)        \
    X(ar_start, 8)
ENUM_CLASS(MsgCheckTiming, MSGCHECKTIMING_VALUES);
ENUM_INFO(MsgCheckTiming, MSGCHECKTIMING_VALUES)

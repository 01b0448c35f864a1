#pragma once
// The categories of the home message line: the line rotates over them in the order of the
// conditions file, and each screen mode shows one of them. MAX is the number of values before
// it, the size of per-category arrays, and no category.
#include "util/EnumInfo.h"

#define MSGTYPE_VALUES(X)   \
    X(none, 0)              \
    X(status, 1)            \
    X(feed, 2)              \
    X(feed_home, 3)         \
    X(shop, 4)              \
    X(shop_home, 5)         \
    X(health, 6)            \
    X(friendship_change, 7) \
    X(friendship, 8)        \
    X(friendship_home, 9)   \
    X(ar, 10)               \
    X(kohamu, 11)           \
    X(etc, 12)              \
    X(MAX, 13)
ENUM_CLASS(MsgType, MSGTYPE_VALUES);
ENUM_INFO(MsgType, MSGTYPE_VALUES)

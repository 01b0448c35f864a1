/*
 * One value list feeds both the enum and its EnumInfo data. The values also index the 17-row
 * tables of HAMSTERTYPE_DATA, so adding or moving a breed means changing those rows in the same
 * order.
 */
#pragma once
// The hamster breeds: golden hamsters 0 to 7, NONE 8 (no breed), djungarians 9 to 16.
#include "util/EnumInfo.h"

#define HAMSTERTYPE_VALUES(X) \
    X(GOLDEN, 0)              \
    X(PANDA, 1)               \
    X(ALBINO, 2)              \
    X(KINKUMA, 3)             \
    X(AMBROWS, 4)             \
    X(MINK, 5)                \
    X(TRICOLOR, 6)            \
    X(BANDED, 7)              \
    X(NONE, 8)                \
    X(DJAN_NORMAL, 9)         \
    X(DJAN_WHITE, 10)         \
    X(DJAN_BLUE, 11)          \
    X(DJAN_YELLOW, 12)        \
    X(DJAN_COFFEE, 13)        \
    X(DJAN_CREAMY, 14)        \
    X(DJAN_CHOCO, 15)         \
    X(DJAN_CHARA, 16)
ENUM_CLASS(HAMSTERTYPE, HAMSTERTYPE_VALUES);
ENUM_INFO(HAMSTERTYPE, HAMSTERTYPE_VALUES)

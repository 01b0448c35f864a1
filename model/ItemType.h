#pragma once
// The kind of an item, as the food screen, the shop and the missions tell items apart.
#include "util/EnumInfo.h"

#define ITEMTYPE_VALUES(X) \
    X(none, 0)             \
    X(CAGE, 1)             \
    X(FOOD, 2)             \
    X(WATER, 3)            \
    X(OYATSU, 4)           \
    X(DRUG, 5)             \
    X(MISSION, 6)          \
    X(HAMSTER, 7)

ENUM_CLASS(ItemType, ITEMTYPE_VALUES);
ENUM_INFO(ItemType, ITEMTYPE_VALUES)

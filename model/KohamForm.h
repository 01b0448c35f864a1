#pragma once
// The growth stage of the current baby (koham).
#include "util/EnumInfo.h"

#define KOHAMFORM_VALUES(X) X(none, 0) X(baby, 1) X(child, 2) X(adult, 3) X(doping_baby, 4) X(doping_child, 5)
ENUM_CLASS(KohamForm, KOHAMFORM_VALUES);
ENUM_INFO(KohamForm, KOHAMFORM_VALUES)

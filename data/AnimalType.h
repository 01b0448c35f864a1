#pragma once
// The two kinds of pet: the golden hamster (HAMSTER) and the djungarian (JUNGARIAN).
#include "util/EnumInfo.h"

#define ANIMALTYPE_VALUES(X) X(none, 0) X(HAMSTER, 1) X(JUNGARIAN, 2)
ENUM_CLASS(AnimalType, ANIMALTYPE_VALUES);
ENUM_INFO(AnimalType, ANIMALTYPE_VALUES)

#pragma once
// The user-interface languages, in the order of the message lists.
#include "util/EnumInfo.h"

#define LANG_VALUES(X) X(JP, 0) X(ENG, 1) X(SC, 2) X(TC, 3) X(K, 4) X(NONE, 5)
ENUM_CLASS(Lang, LANG_VALUES);
ENUM_INFO(Lang, LANG_VALUES)

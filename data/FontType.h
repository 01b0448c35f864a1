#pragma once
// The font of the screen texts, chosen with the language and stored by number in the key store;
// with System the texts switch to the system font at start.
#include "util/EnumInfo.h"

#define FONTTYPE_VALUES(X) X(Default, 0) X(System, 1) X(none, 2)
ENUM_CLASS(FontType, FONTTYPE_VALUES);
ENUM_INFO(FontType, FONTTYPE_VALUES)

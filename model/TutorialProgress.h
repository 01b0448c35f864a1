#pragma once
// How far the first-run tutorial got; FIRST starts it from its beginning.
#include "util/EnumInfo.h"

#define TUTORIALPROGRESS_VALUES(X) X(FIRST, 0) X(ENTRY, 1) X(HOWTOPLAY, 2)
ENUM_CLASS(TutorialProgress, TUTORIALPROGRESS_VALUES);
ENUM_INFO(TutorialProgress, TUTORIALPROGRESS_VALUES)

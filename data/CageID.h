#pragma once
// The cage models. The names are data: settings sections and keys are built from them.
#include "util/EnumInfo.h"

#define CAGEID_VALUES(X) X(a, 0) X(b, 1) X(c, 2)
ENUM_CLASS(CageID, CAGEID_VALUES);
ENUM_INFO(CageID, CAGEID_VALUES)

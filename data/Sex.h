/*
 * Declares the enum and its info from one shared value list.
 */
#pragma once
// A hamster's sex.
#include "util/EnumInfo.h"

#define SEX_VALUES(X) X(none, 0) X(MALE, 1) X(FEMALE, 2)
ENUM_CLASS(Sex, SEX_VALUES);
ENUM_INFO(Sex, SEX_VALUES)

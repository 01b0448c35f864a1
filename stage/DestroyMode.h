#pragma once
// How deep a pending tear-down of the stage goes (G::sig_destroy): the main flow carries it out
// and sets the signal back to none.
#include "util/EnumInfo.h"

#define DESTROYMODE_VALUES(X)    \
    X(none, 0)                   \
    X(backto_title_only, 1)      \
    X(destroy_cage, 2)           \
    X(destroy_hamobj, 3)         \
    X(destroy_allobjs, 4)        \
    X(destroy_and_clearcache, 5) \
    X(backto_game_start, 6)
ENUM_CLASS(DestroyMode, DESTROYMODE_VALUES);
ENUM_INFO(DestroyMode, DESTROYMODE_VALUES)

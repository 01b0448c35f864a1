#pragma once
// The closeness tables of GAD: the closeness levels, the closeness an action gives and the
// closeness of one stroking session by relation group. Read-only; every lookup takes the first
// matching row.
#include <array>

#include "data/GAD.h"
#include "data/GADTable.h"

namespace GAD {

// One closeness level: the least closeness value of the level, its relation group and heart icon.
struct closeness {
    double level;
    double point;
    RGroup group;
    HIcon icon;
};

// Closeness points that an action adds.
struct get_closeness {
    EAct act;
    double plus_rp_02;
};

// Closeness points of one stroking session in the hamster's current relation group.
struct get_friendship_closeness {
    RGroup group;
    double plus_rp_03;
};

// Levels -20 to 100, one row each, points strictly ascending.
extern const std::array<closeness, 121> m_closeness;
extern const std::array<get_closeness, 6> m_get_closeness;
// No row for none, group_a and group_b.
extern const std::array<get_friendship_closeness, 11> m_get_friendship_closeness;

} // namespace GAD

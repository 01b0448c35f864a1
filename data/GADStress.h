#pragma once
// The hourly stress table and the coins per action of GAD. Read-only; every lookup takes the
// first matching row.
#include <array>

#include "data/GAD.h"
#include "data/GADTable.h"

namespace GAD {

// The closeness lost in total after this many whole hours without food, without water and with
// droppings left in the cage. Totals, not per-hour amounts: the loss from hour a to hour b is
// the value at b minus the value at a.
struct closeness_stress2 {
    double hour;
    double minus_hungry;
    double minus_thirsty;
    double minus_dirty;
};

// Coins that an action gives.
struct coin {
    EAct act;
    double get_coin;
};

// Hours 1 to 178 in order; longer absences are charged without the table.
extern const std::array<closeness_stress2, 178> m_closeness_stress2;
// No row for none, camera and home.
extern const std::array<coin, 9> m_coin;

} // namespace GAD

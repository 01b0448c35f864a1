#pragma once
// Values derived from the current hamster's record. Least form: the relation group of the best
// closeness, which applying a loaded save needs, and the days kept and heart icon that the home
// header shows; the other values arrive with their own task.
#include "data/GAD.h"

class GP {
public:
    // Raises the best closeness ever reached to at least the current closeness (by writing the
    // closeness back through its rule), then answers the relation group of the best closeness's
    // level; none when the level has no row.
    GAD::RGroup rgroup_best() const;

    // The days the hamster has stayed, by calendar day in local time, the day of arrival being
    // day 1 (a whole number); 0 once it has run away (PP endts set). Raises the stored largest
    // staying days (SettingsSaves::MAX_DAYS) to it.
    float staying_days() const;
    // The heart icon of the closeness table's row for the level the current closeness reaches;
    // none when the table has no such row.
    GAD::HIcon hicon() const;
    // The relation group of the same row; none when the table has no such row.
    GAD::RGroup rgroup() const;
};

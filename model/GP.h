#pragma once
// Values derived from the current hamster's record, the game clock and the closeness rules. GP
// keeps no data: every read computes afresh. One instance lives in the hub (G::gp()).
#include <string>

#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "util/DateTime.h"

// The derived values that the away-time calculation and the message line compare before and
// after a change. Belongs to whoever asked for it.
struct GP_save {
    float leave_time = 0.0f;   // seconds away
    float leave_hours = 0.0f;  // hours away
    float staying_days = 0.0f;
    GAD::RGroup rgroup = GAD::RGroup::none;
    GAD::HIcon hicon = GAD::HIcon::none;
};

class GP {
public:
    // The days the hamster has stayed, by calendar day in the device's local time, the day of
    // arrival being day 1 (a whole number); 0 once it has run away (PP endts set). Raises the
    // largest staying days reached (PP max_days) to it.
    float staying_days() const;
    // The days since the player's first hamster arrived, by calendar day in the device's local
    // time, that day being day 1; 0 when no first-hamster date is stored.
    int total_days() const;
    // The level the current closeness reaches; the stored PP closenessLevel may lag behind it.
    int clossenss_level_inner() const;
    // The relation group and heart icon of that level's row; none when the table has no row.
    GAD::RGroup rgroup() const;
    GAD::HIcon hicon() const;
    // The relation group of the level last confirmed to the player; none without a row.
    GAD::RGroup rgroup_user() const;
    // Raises the best closeness ever reached to at least the current closeness (by writing the
    // closeness back through its rule), then answers the relation group of the best closeness's
    // level; none when the level has no row.
    GAD::RGroup rgroup_best() const;
    // A child exists (PP cur_koham_form is not none).
    bool has_koham() const;
    // Hours since the latest time stamp.
    float leave_hours() const;
    // The child's other parent, from the spouse record (PP cur_koham_spous): its name (empty),
    // breed (NONE) and date (the minimum date-time); the value in brackets when it does not parse.
    std::string spouse_name() const;
    HAMSTERTYPE spouse_type() const;
    DateTime spouse_date() const;

    // A snapshot of the time away, staying days (raising max_days as staying_days does), relation
    // group and heart icon.
    GP_save Save() const;
};

#pragma once
// An achieved mission record, as a finished task, a purchase or a loaded save holds it.
#include "data/AnimalType.h"
#include "data/GAD.h"
#include "model/Mission.h"
#include "util/DateTime.h"

inline Mission::Item AchievedRecord(GAD::ITID id, AnimalType type, int closeness, int coin, int ticket,
                                    const DateTime& when) {
    Mission::Item item = Mission::create_initial_item(id);
    item.timestamp = when;
    item.animaltype = type;
    item.closeness = closeness;
    item.coin = coin;
    item.ticket = ticket;
    return item;
}

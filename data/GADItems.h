#pragma once
// The item catalogue of GAD: every item the player can give, buy or earn, in eight lists by
// kind. Read-only; each id has at most one row in all eight lists.
#include <array>
#include <string_view>

#include "data/GAD.h"
#include "data/GADTable.h"

namespace GAD {

// One item.
struct item_data {
    // The id, the key of every lookup.
    ITID item_name_01;
    // A Japanese label of the row; screens show the texts named after the id instead.
    std::string_view item_name_02;
    FGroup feed_group;
    // Closeness of the item: what the medicines item_genki and item_byoki add, and a mission's
    // closeness reward.
    double plus_rp_04;
    // Hours that a food or water lasts after it is given.
    double effect_h;
    // Minutes per gauge point while a food or water lasts.
    double drop_m;
    // Hours before the same food or water can be given again.
    double reuse_h;
    // A holding limit; read only for item_pellet.
    double buy_protect;
    PGroup price_group;
    // The cost in coins or tickets (by price_group); a mission's coin reward.
    double price;
    // A mission's ticket reward.
    double ticket;
};

// Foods; the first row is the default of an id that has no row here.
extern const std::array<item_data, 6> m_dining;
// Waters; the first row is the default of an id that has no row here.
extern const std::array<item_data, 6> m_water;
extern const std::array<item_data, 5> m_snack;
extern const std::array<item_data, 7> m_medichine;
extern const std::array<item_data, 6> m_cage;
// Hamsters and the change of sex in the hamster shop; a "_sold" row is the free variant of a
// special breed of m_ticketgoods once it has been bought with tickets.
extern const std::array<item_data, 26> m_hamster;
// Missions with their rewards: plus_rp_04 closeness, price coins, ticket tickets.
extern const std::array<item_data, 11> m_mission;
// Goods paid with tickets.
extern const std::array<item_data, 10> m_ticketgoods;

} // namespace GAD

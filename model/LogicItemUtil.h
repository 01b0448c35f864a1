#pragma once
// The rules of the items: lookups in the item catalogue, how hunger and thirst fall with the food
// and water in the cage, the effects of given items, the pellet limit and the price-group tests.
// Stateless; the effects change the current record (G::pp).
#include <span>

#include "data/GAD.h"
#include "data/GADItems.h"
#include "model/ItemType.h"
#include "util/TimeSpan.h"

class LogicItemUtil {
public:
    // Without a forced call the gauges are brought up to date at most this often.
    static constexpr double kCalcIntervalSeconds = 20.0;
    // The gauges of hunger and thirst run from empty to full.
    static constexpr float kGaugeMin = 0.0f;
    static constexpr float kGaugeMax = 10.0f;

    // Brings hunger and thirst down for the time since the last calculation, publishes the food
    // and water time left (G::food_limit_*, G::water_limit_*) and refreshes the home header.
    // Without force, nothing happens within 20 seconds of the last calculation.
    static void calc_update(bool force);
    // Applies a given item to the record (dish, bottle, snack or medicine and its effect), takes
    // a pellet for item_pellet and registers the purchase with the missions. The caller saves.
    static void add_effect(GAD::ITID id);
    // The kind of an item: a fixed table for the foods, waters, snacks, medicines and cages, the
    // id's name for the rest ("_mission_", then "_hamster_" or "_djan_"); none otherwise.
    static ItemType check_type(GAD::ITID id);

    // The first catalogue row of the id, searching foods, waters, snacks, medicines, cages,
    // hamsters, missions and ticket goods in this order; null for none or an id without a row.
    static const GAD::item_data* Find_item(GAD::ITID id);

    // Effect hours and drop rate (minutes per gauge point) of the id in one list: its row there,
    // else the list's first row (also for none).
    static double geteffect_h(GAD::ITID id, std::span<const GAD::item_data> table);
    static double getdrop_m(GAD::ITID id, std::span<const GAD::item_data> table);
    // Effect hours of a food (m_dining) or a water (m_water).
    static double geteffect_food_h(GAD::ITID id);
    static double geteffect_water_h(GAD::ITID id);
    // The gauge after `sinceLast` of falling, held to 0..10: at the item's own rate while its
    // effect hours since it was given (`sinceGiven`) last, at the list's first row's rate after.
    static float getvalue_by_span(float gauge, GAD::ITID id, std::span<const GAD::item_data> table,
                                  const TimeSpan& sinceGiven, const TimeSpan& sinceLast);

    // How many trial pellets may be held: item_pellet's holding limit, truncated; -99 when the
    // food list has no pellet row.
    static int getbuy_protect_pellet();
    // The item is paid for with nothing; false for an unknown id.
    static bool Is_free_item(GAD::ITID id);
    // A mission's rewards and an item's values, truncated; 0 for an unknown id. Coins count only
    // for an item of the coin price group.
    static int Get_item_closeness(GAD::ITID id);
    static int Get_item_coin(GAD::ITID id);
    static int Get_item_ticket(GAD::ITID id);
    static int get_effect_time(GAD::ITID id);
};

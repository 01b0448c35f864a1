/*
 * Lowers the hunger and thirst gauges by the time that has passed and turns a given item into
 * changes of the current record. Both paths meet in that record: add_effect fills a gauge and
 * stamps the time, and calc_update later reads the item and stamp to pick the falling rate and the
 * time left. One routine serves both gauges through a table of member pointers, while the falling
 * itself is a pure calculation in getvalue_by_span. Catalogue lookups come in two kinds: those
 * within one list fall back to its first row, and those across the lists report an unknown id as
 * null.
 */
#include "model/LogicItemUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/GADTable.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/UH.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"
#include "util/IntUtil.h"

namespace {

const GAD::item_data* FindIn(std::span<const GAD::item_data> list, GAD::ITID id) {
    for (const GAD::item_data& row : list)
        if (row.item_name_01 == id) return &row;
    return nullptr;
}

// The row of the id in the list, else the list's first row; null only for an empty list.
const GAD::item_data* RowOrFirst(GAD::ITID id, std::span<const GAD::item_data> table) {
    // Skipping the search for none sends an empty dish straight to the first row, which therefore
    // serves as the list's default.
    if (id != GAD::ITID::none)
        if (const GAD::item_data* row = FindIn(table, id)) return row;
    return table.empty() ? nullptr : &table.front();
}

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

// The kinds the catalogue's own lists give, as the food screen and the shop know them.
constexpr std::pair<GAD::ITID, ItemType> kFixedTypes[] = {
    {GAD::ITID::item_pellet, ItemType::FOOD},
    {GAD::ITID::item_natural, ItemType::FOOD},
    {GAD::ITID::item_balance_coin, ItemType::FOOD},
    {GAD::ITID::item_premium_coin, ItemType::FOOD},
    {GAD::ITID::item_takumi, ItemType::FOOD},
    {GAD::ITID::item_kiwami, ItemType::FOOD},
    {GAD::ITID::item_normal_water, ItemType::WATER},
    {GAD::ITID::item_better_water, ItemType::WATER},
    {GAD::ITID::item_mineral_water_coin, ItemType::WATER},
    {GAD::ITID::item_natural_water_coin, ItemType::WATER},
    {GAD::ITID::item_takumi_water, ItemType::WATER},
    {GAD::ITID::item_kiwami_water, ItemType::WATER},
    {GAD::ITID::item_corn, ItemType::OYATSU},
    {GAD::ITID::item_sunflower, ItemType::OYATSU},
    {GAD::ITID::item_cheese, ItemType::OYATSU},
    {GAD::ITID::item_carrots, ItemType::OYATSU},
    {GAD::ITID::item_fruits, ItemType::OYATSU},
    {GAD::ITID::item_genki, ItemType::DRUG},
    {GAD::ITID::item_byoki, ItemType::DRUG},
    {GAD::ITID::item_growth01a, ItemType::DRUG},
    {GAD::ITID::item_growth02a, ItemType::DRUG},
    {GAD::ITID::item_timestop01, ItemType::DRUG},
    {GAD::ITID::item_timestop02, ItemType::DRUG},
    {GAD::ITID::item_timestop03, ItemType::DRUG},
    {GAD::ITID::item_cage_default, ItemType::CAGE},
    {GAD::ITID::item_cage_sand, ItemType::CAGE},
    {GAD::ITID::item_cage_sweet, ItemType::CAGE},
    {GAD::ITID::item_cage_sand_coin, ItemType::CAGE},
    {GAD::ITID::item_cage_sweet_coin, ItemType::CAGE},
    {GAD::ITID::item_cage_sub_coin, ItemType::CAGE},
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// What one gauge (hunger or thirst) needs for its update.
struct GaugeAccess {
    // Filled by position in calc_update. Several members share a type, so swapping two of the same
    // type still compiles but updates the wrong value.
    std::span<const GAD::item_data> table;
    float (PP::*gauge)() const;
    void (PP::*set_gauge)(float);
    GAD::ITID (PP::*item)() const;
    void (PP::*set_item)(GAD::ITID);
    DateTime (PP::*ts)() const;
    void (PP::*set_ts)(const DateTime&);
    void (PP::*set_stress)(int);
    double* limit_hours;
    double* limit_minutes;
};

// The old item must still be in the record while the new gauge value is worked out, because its
// rate applies to the time just passed; only then may it be cleared.
void UpdateGauge(PP& pp, const GaugeAccess& a, const DateTime& now, const TimeSpan& sinceLast) {
    const float before = (pp.*a.gauge)();
    const float after =
        LogicItemUtil::getvalue_by_span(before, (pp.*a.item)(), a.table, now - (pp.*a.ts)(), sinceLast);
    (pp.*a.set_gauge)(after);
    if (after <= LogicItemUtil::kGaugeMin) (pp.*a.set_item)(GAD::ITID::none);
    // Only the moment it runs out starts the time without food; an empty dish keeps its stamp.
    if (before > LogicItemUtil::kGaugeMin && after <= LogicItemUtil::kGaugeMin) {
        (pp.*a.set_ts)(now);
        (pp.*a.set_stress)(0);
    }
    // Read again because the item may just have been cleared above; an empty dish then publishes
    // no time left.
    const GAD::ITID inUse = (pp.*a.item)();
    if (inUse == GAD::ITID::none) {
        *a.limit_hours = 0.0;
        *a.limit_minutes = 0.0;
        return;
    }
    // Effect hours minus the time since giving, split into whole hours and remaining minutes: 12
    // effect hours given 2 h 30 min ago leave 9 h 30 min, published as 9 and 30.
    const TimeSpan left = TimeSpan::FromHours(LogicItemUtil::geteffect_h(inUse, a.table)) - (now - (pp.*a.ts)());
    *a.limit_hours = std::trunc(left.TotalHours());
    *a.limit_minutes = left.Minutes();
}

// The days that a time-stop medicine adds; 2147483647 stays "never".
void AddTimeStopDays(int days) {
    // Saturating keeps a total already at the integer maximum there instead of wrapping to a
    // negative number of days.
    SettingsSaves::set_TOKITOMERU_ADDDAYS(IntUtil::AddSaturated(SettingsSaves::TOKITOMERU_ADDDAYS(), days));
}

void ApplyDrug(PP& pp, GAD::ITID id, const DateTime& now) {
    // The medicine and its time are recorded for each drug, including one without a case below,
    // and replace those of the previous medicine.
    pp.set_medicine(id);
    pp.set_medicinets(now);
    switch (id) {
    case GAD::ITID::item_genki:
    case GAD::ITID::item_byoki:
        pp.set_closeness(IntUtil::AddSaturated(pp.closeness(), LogicItemUtil::Get_item_closeness(id)));
        break;
    case GAD::ITID::item_growth01a: pp.set_cur_koham_form(KohamForm::doping_baby); break;
    case GAD::ITID::item_growth02a: pp.set_cur_koham_form(KohamForm::doping_child); break;
    case GAD::ITID::item_timestop01: AddTimeStopDays(GAD::TIMESTOP01_DAYS); break;
    case GAD::ITID::item_timestop02: AddTimeStopDays(GAD::TIMESTOP02_DAYS); break;
    // Overwrites the total instead of adding to it, so the days gathered before make no
    // difference.
    case GAD::ITID::item_timestop03: SettingsSaves::set_TOKITOMERU_ADDDAYS(GAD::TIMESTOP03_DAYS); break;
    default: break;
    }
}

} // namespace

const GAD::item_data* LogicItemUtil::Find_item(GAD::ITID id) {
    // Ends the search early, so that a row whose own id is none cannot be taken for a match.
    if (id == GAD::ITID::none) return nullptr;
    const std::span<const GAD::item_data> lists[] = {GAD::m_dining, GAD::m_water,   GAD::m_snack,   GAD::m_medichine,
                                                     GAD::m_cage,   GAD::m_hamster, GAD::m_mission, GAD::m_ticketgoods};
    for (const auto& list : lists)
        if (const GAD::item_data* row = FindIn(list, id)) return row;
    return nullptr;
}

int LogicItemUtil::getbuy_protect_pellet() {
    const GAD::item_data* row = FindIn(GAD::m_dining, GAD::ITID::item_pellet);
    return row ? GAD::TruncToInt(row->buy_protect) : -99;
}

double LogicItemUtil::geteffect_h(GAD::ITID id, std::span<const GAD::item_data> table) {
    const GAD::item_data* row = RowOrFirst(id, table);
    // An unset effect counts as 0 hours, so getvalue_by_span leaves the item's own rate as soon as
    // any time has passed since it was given.
    return row && GAD::IsSet(row->effect_h) ? row->effect_h : 0.0;
}

double LogicItemUtil::getdrop_m(GAD::ITID id, std::span<const GAD::item_data> table) {
    const GAD::item_data* row = RowOrFirst(id, table);
    // The rate may come back as NOT_SET, so a caller must test it before dividing by it.
    return row ? row->drop_m : GAD::NOT_SET;
}

double LogicItemUtil::geteffect_food_h(GAD::ITID id) { return geteffect_h(id, GAD::m_dining); }

double LogicItemUtil::geteffect_water_h(GAD::ITID id) { return geteffect_h(id, GAD::m_water); }

float LogicItemUtil::getvalue_by_span(float gauge, GAD::ITID id, std::span<const GAD::item_data> table,
                                      const TimeSpan& sinceGiven, const TimeSpan& sinceLast) {
    const double effect = geteffect_h(id, table);
    // One rate covers the whole interval, chosen by the item's age at its end. With 12 effect
    // hours, an item given 13 hours ago falls at the first row's rate, while one at exactly 12
    // hours still has its own.
    const double drop = sinceGiven.TotalHours() > effect ? getdrop_m(GAD::ITID::none, table) : getdrop_m(id, table);
    // A gauge that is not a number would pass through the clamp below and be stored again, so it
    // restarts as empty.
    double value = std::isfinite(gauge) ? gauge : kGaugeMin;
    // A clock set back must not fill the dish again.
    const double minutes = std::max(0.0, sinceLast.TotalMinutes());
    // The rate is minutes per point: at 60, an absence of 90 minutes takes 1.5 points, so 10
    // becomes 8.5. An unset or zero rate leaves the gauge as it is and avoids a division by zero.
    if (GAD::IsSet(drop) && drop != 0.0) value -= minutes / drop;
    return static_cast<float>(std::clamp(value, static_cast<double>(kGaugeMin), static_cast<double>(kGaugeMax)));
}

void LogicItemUtil::calc_update(bool force) {
    const DateTime now = GameTime::now();
    const DateTime last = SettingsSaves::CALCMANPUKUTS();
    const TimeSpan sinceLast = now - last;
    // A clock set back gives a negative span, which also ends here; a forced call goes on, takes
    // nothing off and moves the stamp to the new time.
    if (!force && sinceLast.TotalSeconds() < kCalcIntervalSeconds) return;
    // The span was taken before this write and is shared by both gauges; moving the stamp now
    // keeps the next call from counting the same time twice.
    SettingsSaves::set_CALCMANPUKUTS(now);

    PP& pp = Record();
    UpdateGauge(pp,
                {GAD::m_dining, &PP::hunger, &PP::set_hunger, &PP::food, &PP::set_food, &PP::foodts, &PP::set_foodts,
                 &PP::set_food_stress_index, &G::food_limit_hours, &G::food_limit_minutes},
                now, sinceLast);
    UpdateGauge(pp,
                {GAD::m_water, &PP::thirsty, &PP::set_thirsty, &PP::water, &PP::set_water, &PP::waterts,
                 &PP::set_waterts, &PP::set_water_stress_index, &G::water_limit_hours, &G::water_limit_minutes},
                now, sinceLast);
    // Comes after both gauges, so the refresh finds hunger, thirst and the times left already
    // updated.
    UH::affect_param_im();
}

void LogicItemUtil::add_effect(GAD::ITID id) {
    const DateTime now = GameTime::now();
    PP& pp = Record();
    // The count goes down before the effect is applied, and only for this id; other foods leave it
    // alone.
    if (id == GAD::ITID::item_pellet) pp.set_numof_pellet(pp.numof_pellet() - 1);
    switch (check_type(id)) {
    case ItemType::FOOD:
        pp.set_food(id);
        pp.set_foodts(now);
        pp.set_food_stress_index(PP::kFreshStress);
        pp.set_hunger(kGaugeMax);
        break;
    case ItemType::WATER:
        pp.set_water(id);
        pp.set_waterts(now);
        pp.set_thirsty(kGaugeMax);
        pp.set_water_stress_index(PP::kFreshStress);
        break;
    case ItemType::OYATSU:
        pp.set_sweets(id);
        pp.set_sweetsts(now);
        break;
    case ItemType::DRUG: ApplyDrug(pp, id, now); break;
    // Cages, hamsters, missions and unknown ids change nothing in the record here, yet they still
    // reach the mission registration below.
    default: break;
    }
    G::mission().Register_buy(id);
    // Without a current engine there is no preference store to reach, so the save is skipped.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().Save();
}

ItemType LogicItemUtil::check_type(GAD::ITID id) {
    if (id == GAD::ITID::none) return ItemType::none;
    for (const auto& [item, type] : kFixedTypes)
        if (item == id) return type;
    // Reached only by ids outside the fixed table. The mission test comes first, so a name holding
    // both "_mission_" and "_hamster_" counts as a mission.
    const std::string name = EnumUtil::ToString(id);
    if (Contains(name, "_mission_")) return ItemType::MISSION;
    if (Contains(name, "_hamster_") || Contains(name, "_djan_")) return ItemType::HAMSTER;
    return ItemType::none;
}

bool LogicItemUtil::Is_free_item(GAD::ITID id) {
    const GAD::item_data* row = Find_item(id);
    return row && row->price_group == GAD::PGroup::free;
}

// ApplyDrug adds this same value to the record's closeness for item_genki and item_byoki, so
// changing the column read here changes those medicines too.
int LogicItemUtil::Get_item_closeness(GAD::ITID id) {
    const GAD::item_data* row = Find_item(id);
    return row ? GAD::TruncToInt(row->plus_rp_04) : 0;
}

int LogicItemUtil::Get_item_coin(GAD::ITID id) {
    const GAD::item_data* row = Find_item(id);
    // The price group is checked first because the price column alone does not say what the item
    // is paid with.
    return row && row->price_group == GAD::PGroup::coin ? GAD::TruncToInt(row->price) : 0;
}

int LogicItemUtil::Get_item_ticket(GAD::ITID id) {
    const GAD::item_data* row = Find_item(id);
    return row ? GAD::TruncToInt(row->ticket) : 0;
}

int LogicItemUtil::get_effect_time(GAD::ITID id) {
    const GAD::item_data* row = Find_item(id);
    return row ? GAD::TruncToInt(row->effect_h) : 0;
}

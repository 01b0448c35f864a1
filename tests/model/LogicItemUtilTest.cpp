/*
 * Checks the catalogue lookups, the hunger and thirst arithmetic, and what giving an item does to
 * the player record, first by id and then by the item's text name. Cases on the record use
 * LogicItemUtilRecord, which fixes the clock so that elapsed times come out exact. The decay cases
 * share one path: an item and its stamp go into the record, CALCMANPUKUTS is set back some
 * minutes, calc_update runs, and the gauges, stamps and G limit fields are read back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "data/GADItems.h"
#include "model/G.h"
#include "model/LogicItemUtil.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"
#include "util/EnumUtil.h"
#include "util/TimeSpan.h"

using GAD::ITID;

TEST(LogicItemUtil, FindItemSearchesTheListsInOrder) {
    const std::span<const GAD::item_data> lists[] = {GAD::m_dining, GAD::m_water,   GAD::m_snack,   GAD::m_medichine,
                                                     GAD::m_cage,   GAD::m_hamster, GAD::m_mission, GAD::m_ticketgoods};
    // Every row is found as itself, so no id is shadowed by an earlier list.
    for (const auto& list : lists)
        for (const GAD::item_data& row : list)
            EXPECT_EQ(LogicItemUtil::Find_item(row.item_name_01), &row) << EnumUtil::ToString(row.item_name_01);

    EXPECT_EQ(LogicItemUtil::Find_item(ITID::none), nullptr);
    EXPECT_EQ(LogicItemUtil::Find_item(ITID::item_cage_sub), nullptr);
    EXPECT_EQ(LogicItemUtil::Find_item(static_cast<ITID>(3)), nullptr);
}

// The two ids share item_name_02 and differ in item_name_01, the key Find_item matches. A search
// by the shared name could return the free row for the 14-ticket item.
TEST(LogicItemUtil, TicketAndSoldVariantsNeverMix) {
    const GAD::item_data* ticket = LogicItemUtil::Find_item(ITID::item_hamster_sp_t0001);
    const GAD::item_data* sold = LogicItemUtil::Find_item(ITID::item_hamster_sp_t0001_sold);
    ASSERT_NE(ticket, nullptr);
    ASSERT_NE(sold, nullptr);
    EXPECT_EQ(ticket->price_group, GAD::PGroup::ticket);
    EXPECT_EQ(ticket->price, 14);
    EXPECT_EQ(sold->price_group, GAD::PGroup::free);
    EXPECT_EQ(sold->price, 0);
    EXPECT_EQ(ticket->item_name_02, sold->item_name_02);
}

TEST(LogicItemUtil, PelletLimit) { EXPECT_EQ(LogicItemUtil::getbuy_protect_pellet(), 9); }

TEST(LogicItemUtil, CheckTypeByTableThenByName) {
    struct Case {
        ITID id;
        ItemType type;
    };
    // A row in the catalogue does not by itself give a type: item_etc_changegender has a ticket
    // price in PriceGroupsAndPrices below, yet its type is none. A cage-like name is not enough
    // either, as item_cage_sub shows.
    const Case cases[] = {
        {ITID::none, ItemType::none},
        {ITID::item_pellet, ItemType::FOOD},
        {ITID::item_kiwami, ItemType::FOOD},
        {ITID::item_normal_water, ItemType::WATER},
        {ITID::item_kiwami_water, ItemType::WATER},
        {ITID::item_corn, ItemType::OYATSU},
        {ITID::item_genki, ItemType::DRUG},
        {ITID::item_timestop03, ItemType::DRUG},
        {ITID::item_cage_default, ItemType::CAGE},
        {ITID::item_cage_sub_coin, ItemType::CAGE},
        {ITID::item_cage_sub, ItemType::none},
        {ITID::item_mission_fw_d, ItemType::MISSION},
        {ITID::item_mission_fureai, ItemType::MISSION},
        {ITID::item_hamster_gender, ItemType::HAMSTER},
        {ITID::item_hamster_sp_t0001, ItemType::HAMSTER},
        {ITID::item_hamster_gt_t0008_sold, ItemType::HAMSTER},
        {ITID::item_djan_chara, ItemType::HAMSTER},
        {ITID::item_etc_changegender, ItemType::none},
        {static_cast<ITID>(3), ItemType::none},
        {static_cast<ITID>(999), ItemType::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicItemUtil::check_type(c.id), c.type) << static_cast<int>(c.id);
}

// Unknown ids read as 0 in every number and as not free. item_pellet and item_cage_sub both give 0
// coins, so the coin value alone cannot tell a free item from a missing one.
TEST(LogicItemUtil, CatalogueValuesAndUnknownIds) {
    struct Case {
        ITID id;
        int closeness, coin, ticket, effect;
        bool free;
    };
    const Case cases[] = {
        {ITID::item_mission_fw_d, 100, 50, 0, 0, false},
        {ITID::item_mission_play_d, 300, 100, 0, 0, false},
        {ITID::item_mission_all_d, 0, 0, 1, 0, false},
        {ITID::item_natural, 70, 100, 0, 8, false},
        {ITID::item_pellet, 50, 0, 0, 6, true},
        // A ticket good: its price is in tickets, so it is worth no coins; an unset closeness is 0.
        {ITID::item_hamster_sp_t0001, 0, 0, 0, 0, false},
        {ITID::item_hamster_sp_t0001_sold, 0, 0, 0, 0, true},
        {ITID::none, 0, 0, 0, 0, false},
        {ITID::item_cage_sub, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumUtil::ToString(c.id));
        EXPECT_EQ(LogicItemUtil::Get_item_closeness(c.id), c.closeness);
        EXPECT_EQ(LogicItemUtil::Get_item_coin(c.id), c.coin);
        EXPECT_EQ(LogicItemUtil::Get_item_ticket(c.id), c.ticket);
        EXPECT_EQ(LogicItemUtil::get_effect_time(c.id), c.effect);
        EXPECT_EQ(LogicItemUtil::Is_free_item(c.id), c.free);
    }
}

// Unlike get_effect_time, which gives 0 for none, these two give usable hours for an id outside
// their own list, so item_kiwami, a food, asked as water gives 12.
TEST(LogicItemUtil, EffectHoursFallBackToTheListsFirstRow) {
    EXPECT_EQ(LogicItemUtil::geteffect_food_h(ITID::item_natural), 8);
    EXPECT_EQ(LogicItemUtil::geteffect_food_h(ITID::none), 6);                   // item_pellet
    EXPECT_EQ(LogicItemUtil::geteffect_food_h(ITID::item_normal_water), 6);      // not a food
    EXPECT_EQ(LogicItemUtil::geteffect_water_h(ITID::item_kiwami_water), 120);
    EXPECT_EQ(LogicItemUtil::geteffect_water_h(ITID::none), 12);                 // item_normal_water
    EXPECT_EQ(LogicItemUtil::geteffect_water_h(ITID::item_kiwami), 12);
}

// A full gauge of 10 points lasts the item's effect hours, which gives the rates below: 6 h is 360
// min, so 36 min a point; 8 h gives 48; the first water's 12 h gives 72.
TEST(LogicItemUtil, GaugeFallsAtTheItemsRateWhileItWorks) {
    struct Case {
        const char* what;
        float gauge;
        ITID id;
        std::span<const GAD::item_data> table;
        // givenHours is the time since the item was given and decides whether its own rate still
        // applies; lastMinutes is the time since the last calculation and decides how far the
        // gauge falls.
        double givenHours, lastMinutes;
        float expected;
    };
    const Case cases[] = {
        {"pellet, 36 min a point", 10, ITID::item_pellet, GAD::m_dining, 1, 36, 9},
        {"natural, 48 min a point", 10, ITID::item_natural, GAD::m_dining, 1, 48, 9},
        {"natural past its 8 hours: the pellet's rate", 10, ITID::item_natural, GAD::m_dining, 9, 36, 9},
        {"none takes the first row", 10, ITID::none, GAD::m_dining, 0, 72, 8},
        {"a food in the water list takes the water's first row", 10, ITID::item_pellet, GAD::m_water, 1, 72, 9},
        {"never below 0", 0.5f, ITID::item_pellet, GAD::m_dining, 1, 14400, 0},
        {"never above 10", 15, ITID::item_pellet, GAD::m_dining, 1, 0, 10},
        {"a clock set back fills nothing", 5, ITID::item_pellet, GAD::m_dining, 1, -600, 5},
        {"an unreadable gauge is empty", std::nanf(""), ITID::item_pellet, GAD::m_dining, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LogicItemUtil::getvalue_by_span(c.gauge, c.id, c.table, TimeSpan::FromHours(c.givenHours),
                                                        TimeSpan::FromMinutes(c.lastMinutes)),
                        c.expected)
            << c.what;
}

// A record and the key store on a fixed clock.
class LogicItemUtilRecord : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DateTime::SetNowOverride(kNow);
        PP::current = &m_pp;
        m_pp.set_animal_type(AnimalType::HAMSTER);
    }
    // PP::current points at the fixture's own m_pp, which dies with the fixture, so it has to be
    // cleared here. A clock override or stored keys left behind would reach the next test.
    void TearDown() override {
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    static DateTime Ago(double minutes) { return kNow.AddMinutes(-minutes); }
    void Feed(ITID food, float hunger, double givenMinutesAgo) {
        m_pp.set_food(food);
        m_pp.set_hunger(hunger);
        m_pp.set_foodts(Ago(givenMinutesAgo));
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP m_pp;
};

// CALCMANPUKUTS is both the start of the next decay span and the base of the 20-second gate. In
// the first call, 36 minutes at the pellet's 36 min a point take 10 down to 9.
TEST_F(LogicItemUtilRecord, CalcRunsAtMostOnceIn20SecondsUnlessForced) {
    Feed(ITID::item_pellet, 10, 60);
    SettingsSaves::set_CALCMANPUKUTS(Ago(36));
    LogicItemUtil::calc_update(false);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 9);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), kNow);

    // 19 seconds later nothing happens, not even the stamp.
    DateTime::SetNowOverride(kNow.AddSeconds(19));
    // The stamp has to stay put when a call is skipped: moving it would drop these 19 seconds from
    // the next span, and frequent calls would keep the gauge from falling at all.
    LogicItemUtil::calc_update(false);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 9);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), kNow);

    // Forced, it calculates at once.
    LogicItemUtil::calc_update(true);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 9.0f - (19.0f / 60.0f) / 36.0f);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), kNow.AddSeconds(19));

    // Exactly 20 seconds after the forced stamp at 19, so the gate lets a difference of 20
    // through. The two spans add up to 39 seconds of decay from 9.
    DateTime::SetNowOverride(kNow.AddSeconds(39));
    LogicItemUtil::calc_update(false);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 9.0f - (39.0f / 60.0f) / 36.0f);
}

// The gauges fall by the 72 minutes since the last calculation, while the time left counts from
// when each item was given. The gauge level plays no part in the latter: 8.5 points at 48 min
// would be 6 h 48 min, not 6 h 30.
TEST_F(LogicItemUtilRecord, CalcPublishesTheTimeLeftOfFoodAndWater) {
    Feed(ITID::item_natural, 10, 90);
    m_pp.set_water(ITID::item_normal_water);
    m_pp.set_thirsty(10);
    m_pp.set_waterts(Ago(60));
    SettingsSaves::set_CALCMANPUKUTS(Ago(72));
    LogicItemUtil::calc_update(false);

    EXPECT_FLOAT_EQ(m_pp.hunger(), 8.5f);   // 72 min at 48 a point
    EXPECT_FLOAT_EQ(m_pp.thirsty(), 9.0f);  // 72 min at 72 a point
    EXPECT_EQ(G::food_limit_hours, 6);      // 8 h - 1.5 h
    EXPECT_EQ(G::food_limit_minutes, 30);
    EXPECT_EQ(G::water_limit_hours, 11);    // 12 h - 1 h
    EXPECT_EQ(G::water_limit_minutes, 0);
}

// The 120 minutes would take 120 / 36 = 3.3 points from a gauge holding 1, so it stops at 0.
// foodts takes the time of this calculation, not the moment 84 minutes ago when the point was used
// up.
TEST_F(LogicItemUtilRecord, WhenHungerReachesZeroTheDishEmptiesNow) {
    Feed(ITID::item_pellet, 1, 60);
    m_pp.set_food_stress_index(PP::kFreshStress);
    G::food_limit_hours = 3;
    G::food_limit_minutes = 3;
    SettingsSaves::set_CALCMANPUKUTS(Ago(120));
    LogicItemUtil::calc_update(false);

    EXPECT_FLOAT_EQ(m_pp.hunger(), 0);
    EXPECT_EQ(m_pp.food(), ITID::none);
    EXPECT_EQ(m_pp.foodts(), kNow);
    EXPECT_EQ(m_pp.food_stress_index(), 0);
    EXPECT_EQ(G::food_limit_hours, 0);
    EXPECT_EQ(G::food_limit_minutes, 0);
}

// The emptying steps belong to the moment the gauge reaches 0 and must not repeat while it stays
// there. Otherwise foodts would move forward with each calculation and lose the time the food ran
// out.
TEST_F(LogicItemUtilRecord, AnEmptyGaugeKeepsItsStampAndStress) {
    const DateTime ranOut = Ago(600);
    m_pp.set_food(ITID::none);
    m_pp.set_hunger(0);
    m_pp.set_foodts(ranOut);
    m_pp.set_food_stress_index(4);
    SettingsSaves::set_CALCMANPUKUTS(Ago(30));
    LogicItemUtil::calc_update(false);

    EXPECT_FLOAT_EQ(m_pp.hunger(), 0);
    EXPECT_EQ(m_pp.foodts(), ranOut);
    EXPECT_EQ(m_pp.food_stress_index(), 4);
}

// Past its effect hours the food stays in the dish while the gauge is above 0. The time left is 8
// h - 9.5 h = -1.5 h, and both parts carry the sign: -1 and -30, not -2 and 30.
TEST_F(LogicItemUtilRecord, AFoodPastItsHoursWithFoodLeftShowsNegativeTimeLeft) {
    Feed(ITID::item_natural, 10, 9 * 60 + 30);  // 8 effect hours, given 9.5 hours ago
    SettingsSaves::set_CALCMANPUKUTS(Ago(36));
    LogicItemUtil::calc_update(false);

    EXPECT_FLOAT_EQ(m_pp.hunger(), 9);  // at the pellet's 36 min a point
    EXPECT_EQ(m_pp.food(), ITID::item_natural);
    EXPECT_EQ(G::food_limit_hours, -1);
    EXPECT_EQ(G::food_limit_minutes, -30);
}

TEST_F(LogicItemUtilRecord, APelletCostsOneAndFillsTheDish) {
    m_pp.set_numof_pellet(3);
    m_pp.set_hunger(2);
    const int saves = PlayerPrefsUtil::saveCount();
    LogicItemUtil::add_effect(ITID::item_pellet);

    EXPECT_EQ(m_pp.numof_pellet(), 2);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 10);
    EXPECT_EQ(m_pp.food(), ITID::item_pellet);
    EXPECT_EQ(m_pp.foodts(), kNow);
    EXPECT_EQ(m_pp.food_stress_index(), PP::kFreshStress);
    // The purchase is recorded with the missions, without coins.
    ASSERT_EQ(G::mission().Size(), 1);
    EXPECT_EQ(G::mission().m_itemlist[0].mission_item, ITID::item_pellet);
    EXPECT_EQ(G::mission().m_itemlist[0].coin, 0);
    EXPECT_GT(PlayerPrefsUtil::saveCount(), saves);
}

TEST_F(LogicItemUtilRecord, WaterSnackAndMedicineEffects) {
    m_pp.set_closeness(100);
    LogicItemUtil::add_effect(ITID::item_better_water);
    EXPECT_EQ(m_pp.water(), ITID::item_better_water);
    EXPECT_EQ(m_pp.waterts(), kNow);
    EXPECT_FLOAT_EQ(m_pp.thirsty(), 10);
    EXPECT_EQ(m_pp.water_stress_index(), PP::kFreshStress);

    LogicItemUtil::add_effect(ITID::item_cheese);
    EXPECT_EQ(m_pp.sweets(), ITID::item_cheese);
    EXPECT_EQ(m_pp.sweetsts(), kNow);
    EXPECT_EQ(m_pp.closeness(), 100);  // a snack gives no closeness by itself

    LogicItemUtil::add_effect(ITID::item_genki);
    EXPECT_EQ(m_pp.medicine(), ITID::item_genki);
    EXPECT_EQ(m_pp.medicinets(), kNow);
    EXPECT_EQ(m_pp.closeness(), 1300);

    LogicItemUtil::add_effect(ITID::item_growth01a);
    EXPECT_EQ(m_pp.cur_koham_form(), KohamForm::doping_baby);
    LogicItemUtil::add_effect(ITID::item_growth02a);
    EXPECT_EQ(m_pp.cur_koham_form(), KohamForm::doping_child);

    // A medicine's closeness is given here, so its mission record holds nothing to receive.
    ASSERT_EQ(G::mission().Size(), 5);
    // Five add_effect calls give five records, and index 2 is the one for item_genki. A received
    // time other than MinValue marks it as already received.
    EXPECT_NE(G::mission().m_itemlist[2].received, DateTime::MinValue());
}

// item_timestop01 adds 7 days and item_timestop02 adds 30, while item_timestop03 brings the count
// to INT_MAX, where it stays. The sum has to stop there: INT_MAX - 3 plus 7 does not fit in an
// int, and signed overflow is undefined.
TEST_F(LogicItemUtilRecord, TimeStopDaysAddUpAndNeverWrap) {
    struct Case {
        int start;
        std::vector<ITID> given;
        int expected;
    };
    const Case cases[] = {
        {0, {ITID::item_timestop01}, 7},
        {0, {ITID::item_timestop01, ITID::item_timestop02}, 37},
        {0, {ITID::item_timestop03}, INT_MAX},
        {0, {ITID::item_timestop01, ITID::item_timestop03}, INT_MAX},
        {0, {ITID::item_timestop03, ITID::item_timestop01}, INT_MAX},
        {0, {ITID::item_timestop03, ITID::item_timestop02, ITID::item_timestop01}, INT_MAX},
        {INT_MAX - 3, {ITID::item_timestop01}, INT_MAX},
    };
    for (const Case& c : cases) {
        SettingsSaves::set_TOKITOMERU_ADDDAYS(c.start);
        for (ITID id : c.given) LogicItemUtil::add_effect(id);
        EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), c.expected) << c.start << " + " << c.given.size() << " items";
    }
}

TEST_F(LogicItemUtilRecord, ClosenessMedicineAtTheLimitStaysAtTheLimit) {
    m_pp.set_closeness(PP::kClosenessMax);
    LogicItemUtil::add_effect(ITID::item_byoki);
    EXPECT_EQ(m_pp.closeness(), PP::kClosenessMax);
}

// ---- The same rules for items named by their text ----

TEST(LogicUtilItems, ItemIdByExactName) {
    EXPECT_EQ(LogicUtil::get_item_id("item_pellet"), ITID::item_pellet);
    EXPECT_EQ(LogicUtil::get_item_id("item_djan_chara"), ITID::item_djan_chara);
    // Names match whole and in exact case. A cut-off name, a space before or after, and a number
    // all give none, so a caller cannot tell a misspelt name from no item.
    for (const char* bad : {"", "item_pelle", "ITEM_PELLET", " item_pellet", "1", "none "})
        EXPECT_EQ(LogicUtil::get_item_id(bad), ITID::none) << "'" << bad << "'";
    EXPECT_EQ(LogicUtil::check_type("item_hamster_gender"), ItemType::HAMSTER);
    EXPECT_EQ(LogicUtil::check_type("item_cage_sub"), ItemType::none);
    EXPECT_EQ(LogicUtil::check_type("nothing"), ItemType::none);
}

TEST(LogicUtilItems, PriceGroupsAndPrices) {
    struct Case {
        const char* name;
        bool coin, ticket, free;
        int price;
    };
    // Each listed item here has exactly one of the three flags, and an unlisted name has none. A
    // price of 0 means free and -1 means no such item, so testing for price <= 0 would take
    // unknown names for free ones.
    const Case cases[] = {
        {"item_natural", true, false, false, 100},
        {"item_pellet", false, false, true, 0},
        {"item_hamster_sp_t0001", false, true, false, 14},
        {"item_etc_changegender", false, true, false, 10},
        {"item_hamster_sp_t0001_sold", false, false, true, 0},
        {"item_cage_sub", false, false, false, -1},
        {"unknown", false, false, false, -1},
        {"", false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogicUtil::Is_coin_item(c.name), c.coin);
        EXPECT_EQ(LogicUtil::Is_ticket_item(c.name), c.ticket);
        EXPECT_EQ(LogicUtil::Is_free_item(c.name), c.free);
        EXPECT_EQ(LogicUtil::get_price(c.name), c.price);
    }
}

TEST_F(LogicItemUtilRecord, PelletClampStoresTheHeldRange) {
    struct Case {
        int stored, expected;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {5, 5}, {9, 9}, {10, 9}, {120000, 9}};
    for (const Case& c : cases) {
        m_pp.set_numof_pellet(c.stored);
        LogicUtil::PelletClamp();
        // Reads the key itself, so the check is on what is stored. The default of -1 lies outside
        // the expected 0 to 9, so a key that was not written cannot pass.
        EXPECT_EQ(PlayerPrefsUtil::GetInt(SettingsSaves::NUMOFPELLET_KEY, -1), c.expected) << c.stored;
    }
}

TEST_F(LogicItemUtilRecord, AddEffectByName) {
    m_pp.set_hunger(0);
    LogicUtil::add_effect("item_takumi");
    EXPECT_EQ(m_pp.food(), ITID::item_takumi);
    EXPECT_FLOAT_EQ(m_pp.hunger(), 10);
}

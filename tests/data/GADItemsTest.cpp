/*
 * Checks the eight item lists, from how many rows they hold down to single rows. The named table
 * of lists drives the first three tests, and its order ties it to the expected counts and
 * constants, which are matched by position. Row counts and the one-row-per-id check guard the
 * shape of the data, the constants test covers fields that stay the same through a list, and the
 * last two tests pin chosen rows by index.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "data/GADItems.h"
#include "util/EnumUtil.h"

using GAD::FGroup;
using GAD::ITID;
using GAD::PGroup;

namespace {

struct NamedList {
    const char* name;
    std::span<const GAD::item_data> rows;
};

// The order matters: the expected counts and constants below use the same index, so a list added
// or moved here must be added or moved there as well.
const NamedList kLists[] = {
    {"m_dining", GAD::m_dining},   {"m_water", GAD::m_water},
    {"m_snack", GAD::m_snack},     {"m_medichine", GAD::m_medichine},
    {"m_cage", GAD::m_cage},       {"m_hamster", GAD::m_hamster},
    {"m_mission", GAD::m_mission}, {"m_ticketgoods", GAD::m_ticketgoods},
};

// Compares a number with an expected one; NaN stands for "not set".
bool Same(double actual, double expected) { return GAD::IsSet(expected) ? actual == expected : !GAD::IsSet(actual); }

} // namespace

TEST(GADItems, ListsHoldTheirRowCounts) {
    // These add up to 77, which is the 79 item ids less none and item_cage_sub, the two that have
    // no row.
    const std::size_t counts[] = {6, 6, 5, 7, 6, 26, 11, 10};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(kLists[i].rows.size(), counts[i]) << kLists[i].name;
}

TEST(GADItems, EveryIdButNoneAndTheCageSubHasExactlyOneRow) {
    std::map<ITID, int> seen;
    for (const NamedList& list : kLists)
        for (const GAD::item_data& row : list.rows) ++seen[row.item_name_01];
    // Walks the enumeration instead of the map, so that an id without a row is noticed too.
    for (const ITID id : EnumUtil::GetValues<ITID>()) {
        const int expected = id == ITID::none || id == ITID::item_cage_sub ? 0 : 1;
        // The map's operator[] adds a missing id with a count of 0, so an absent row shows up as 0
        // against 1 and a duplicated one as 2 against 1.
        EXPECT_EQ(seen[id], expected) << EnumUtil::ToString(id);
    }
}

TEST(GADItems, ConstantsOfEachList) {
    struct Constants {
        FGroup feed_group;  // none: varies
        double plus_rp_04, effect_h, drop_m, reuse_h, buy_protect;
        PGroup price_group;  // none: varies
        double ticket;
    };
    // -1 marks a field that varies within the list.
    const double v = -1;
    // Entry i describes kLists[i]. A field is skipped when it holds its marker: FGroup::none,
    // PGroup::none or -1. The last list takes FGroup::none because it mixes groups, with hamster
    // and etc rows side by side. Since -1 means "varies", it cannot serve as an expected constant.
    const Constants constants[] = {
        {FGroup::feed, v, v, v, v, v, PGroup::none, 0},     {FGroup::water, v, v, v, v, -99, PGroup::none, 0},
        {FGroup::sweets, v, 0, 0, 0, -99, PGroup::coin, 0}, {FGroup::medicine, v, 0, 0, 0, 1, PGroup::coin, 0},
        {FGroup::cage, 0, 0, 0, 0, v, PGroup::none, 0},     {FGroup::hamster, 0, 0, 0, 0, 1, PGroup::none, 0},
        {FGroup::mission, v, 0, 0, 0, 1, PGroup::coin, v},  {FGroup::none, GAD::NOT_SET, 0, 0, 0, 1, PGroup::ticket, 0},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        const Constants& c = constants[i];
        for (const GAD::item_data& row : kLists[i].rows) {
            // One test body covers all eight lists, so the message names both the list and the
            // item to locate a failing row.
            const std::string at = std::string(kLists[i].name) + " " + EnumUtil::ToString(row.item_name_01);
            if (c.feed_group != FGroup::none) {
                EXPECT_EQ(row.feed_group, c.feed_group) << at;
            }
            if (c.price_group != PGroup::none) {
                EXPECT_EQ(row.price_group, c.price_group) << at;
            }
            // NaN differs from -1, so the NOT_SET of the ticket goods list passes this condition
            // and is compared by Same, which then demands that the row is not set either. The
            // other fields expect plain numbers and can use ordinary equality.
            if (c.plus_rp_04 != v) {
                EXPECT_TRUE(Same(row.plus_rp_04, c.plus_rp_04)) << at;
            }
            if (c.effect_h != v) {
                EXPECT_EQ(row.effect_h, c.effect_h) << at;
            }
            if (c.drop_m != v) {
                EXPECT_EQ(row.drop_m, c.drop_m) << at;
            }
            if (c.reuse_h != v) {
                EXPECT_EQ(row.reuse_h, c.reuse_h) << at;
            }
            if (c.buy_protect != v) {
                EXPECT_EQ(row.buy_protect, c.buy_protect) << at;
            }
            if (c.ticket != v) {
                EXPECT_EQ(row.ticket, c.ticket) << at;
            }
        }
    }
}

TEST(GADItems, FirstRowsOfFoodAndWaterAreTheDefaults) {
    // The defaults are found by position, so putting another row in front of either list changes
    // the default and fails here.
    const GAD::item_data& pellet = GAD::m_dining[0];
    EXPECT_EQ(pellet.item_name_01, ITID::item_pellet);
    // The 6 here and the 12 for water equal the hour counts up to which the stress table charges
    // nothing for hunger and thirst. In both rows drop_m is six times effect_h.
    EXPECT_EQ(pellet.effect_h, 6);
    EXPECT_EQ(pellet.drop_m, 36);
    EXPECT_EQ(pellet.buy_protect, 9);
    EXPECT_EQ(pellet.price_group, PGroup::free);
    const GAD::item_data& water = GAD::m_water[0];
    EXPECT_EQ(water.item_name_01, ITID::item_normal_water);
    EXPECT_EQ(water.effect_h, 12);
    EXPECT_EQ(water.drop_m, 72);
}

TEST(GADItems, TellingRows) {
    struct Case {
        std::span<const GAD::item_data> list;
        std::size_t index;
        ITID id;
        const char* label;
        double plus_rp_04, effect_h, drop_m, price, ticket;
        PGroup price_group;
        FGroup feed_group;
    };
    // Each case names both index and id, so a reordered list fails even if its contents are
    // unchanged. Some labels occur twice, such as the one shared by item_cage_sand and
    // item_cage_sand_coin at prices 250 and 500, so a label does not identify a row. Ticket goods
    // carry their cost in price with PGroup::ticket, 14 for the first, while their ticket field
    // stays 0; the first mission row has ticket 1.
    const Case cases[] = {
        {GAD::m_dining, 1, ITID::item_natural, "ナチュラルセレクト", 70, 8, 48, 100, 0, PGroup::coin, FGroup::feed},
        {GAD::m_dining, 5, ITID::item_kiwami, "極ミックス", 1000, 120, 720, 500, 0, PGroup::coin, FGroup::feed},
        {GAD::m_water, 4, ITID::item_takumi_water, "匠水", 400, 48, 288, 400, 0, PGroup::coin, FGroup::water},
        {GAD::m_snack, 4, ITID::item_fruits, "フルーツ", 1000, 0, 0, 500, 0, PGroup::coin, FGroup::sweets},
        {GAD::m_medichine, 6, ITID::item_timestop03, "トキトメールγ", 0, 0, 0, 1000, 0, PGroup::coin, FGroup::medicine},
        {GAD::m_cage, 1, ITID::item_cage_sand, "自然のケージ", 0, 0, 0, 250, 0, PGroup::coin, FGroup::cage},
        {GAD::m_cage, 3, ITID::item_cage_sand_coin, "自然のケージ", 0, 0, 0, 500, 0, PGroup::coin, FGroup::cage},
        {GAD::m_cage, 5, ITID::item_cage_sub_coin, "サブケージ", 0, 0, 0, 1000, 0, PGroup::coin, FGroup::cage},
        {GAD::m_hamster, 8, ITID::item_hamster_gender, "性別変更", 0, 0, 0, 0, 0, PGroup::coin, FGroup::hamster},
        {GAD::m_hamster, 9, ITID::item_hamster_sp_t0001_sold, "レッサーパンダ", 0, 0, 0, 0, 0, PGroup::free,
         FGroup::hamster},
        {GAD::m_hamster, 25, ITID::item_djan_chara, "キャラメル", 0, 0, 0, 2000, 0, PGroup::coin, FGroup::hamster},
        {GAD::m_mission, 0, ITID::item_mission_all_d, "1日のお世話を全て達成", 0, 0, 0, 0, 1, PGroup::coin,
         FGroup::mission},
        {GAD::m_mission, 5, ITID::item_mission_play_d, "「きぼらる」で遊ぶ", 300, 0, 0, 100, 0, PGroup::coin,
         FGroup::mission},
        {GAD::m_ticketgoods, 0, ITID::item_hamster_sp_t0001, "レッサーパンダ", GAD::NOT_SET, 0, 0, 14, 0,
         PGroup::ticket, FGroup::hamster},
        {GAD::m_ticketgoods, 9, ITID::item_etc_changegender, "性別変更", GAD::NOT_SET, 0, 0, 10, 0, PGroup::ticket,
         FGroup::etc},
    };
    for (const Case& c : cases) {
        // A span does not check its index, so a list that is too short must end the test before
        // the access below.
        ASSERT_LT(c.index, c.list.size());
        const GAD::item_data& row = c.list[c.index];
        const std::string at = EnumUtil::ToString(c.id);
        EXPECT_EQ(row.item_name_01, c.id) << at;
        EXPECT_EQ(row.item_name_02, c.label) << at;
        // Same is needed for the two ticket goods cases, where the expected value is NaN.
        EXPECT_TRUE(Same(row.plus_rp_04, c.plus_rp_04)) << at;
        EXPECT_EQ(row.effect_h, c.effect_h) << at;
        EXPECT_EQ(row.drop_m, c.drop_m) << at;
        EXPECT_EQ(row.price, c.price) << at;
        EXPECT_EQ(row.ticket, c.ticket) << at;
        EXPECT_EQ(row.price_group, c.price_group) << at;
        EXPECT_EQ(row.feed_group, c.feed_group) << at;
    }
}

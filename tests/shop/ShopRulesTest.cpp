// The shop's rules without its screen: who may buy what, the unlock texts and the decoding of a
// bought hamster product.
#include <gtest/gtest.h>

#include "data/GADItems.h"
#include "data/TP.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "shop/UIShopControl.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {

using HOMETAG = UIShopControl::HOMETAG;

// Calls the shop's rule methods directly on a shop object that is never opened or stepped. The
// answers depend on global player data, the saved settings and the shop's current tab, so each
// test sets what its cases depend on before it asks. Row fetches real product rows and Best sets
// the unlock level, which ties the expected results to the shipped prices and groups.
class ShopRules : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        // The unlock texts are read through TP, so the list has to be created before a language is
        // chosen and any text is fetched.
        TP::Lang(Lang::ENG);
        G::set_hamster_type(HAMSTERTYPE::GOLDEN);
        G::pp()->set_closeness(0);
    }
    static const GAD::item_data& Row(const std::string& id) {
        const GAD::ITID item = EnumUtil::TryParse(id, GAD::ITID::none);
        // The tables are searched in turn and the first match wins. An id with no match ends in
        // the exception, so a mistyped case fails instead of testing another product.
        for (const GAD::item_data& r : GAD::m_hamster)
            if (r.item_name_01 == item) return r;
        for (const GAD::item_data& r : GAD::m_cage)
            if (r.item_name_01 == item) return r;
        for (const GAD::item_data& r : GAD::m_ticketgoods)
            if (r.item_name_01 == item) return r;
        throw std::runtime_error("no row " + id);
    }
    static void Best(GAD::RGroup g) {
        // The group is turned into its closeness points and stored as the best value. The current
        // closeness stays 0 from SetUp, so the unlocks in the table come from the best value
        // alone.
        SettingsSaves::set_CLOSENESS_BEST(LogicUtil::GetClosenesspoint_by_group(g));
    }
    UIShopControl shop;
};

TEST_F(ShopRules, BuyRuleOfAGoldenHamster) {
    struct Case {
        HOMETAG tab;
        GAD::RGroup best;
        int coins, tickets;
        std::string soldout;
        std::string id;
        bool buyable;
    };
    using R = GAD::RGroup;
    // Prices are tested at their edge: the panda passes with 1000 coins and fails with 999, the
    // skin sp_t0001 passes with 14 tickets and fails with 13, the sand cage passes with 500 coins
    // and fails with 499. A sold-out entry blocks its own skin only, so sp_t0002 can still be
    // bought while sp_t0001 can't.
    const Case cases[] = {
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_panda", true},
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_albino", true},
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_kinkuma", true},
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_ambrows", true},
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_mink", false},
        {HOMETAG::HAMSTER, R::group_05, 5000, 0, "", "item_hamster_golden", false},  // the breed in use
        {HOMETAG::HAMSTER, R::group_03, 5000, 0, "", "item_hamster_panda", false},
        {HOMETAG::HAMSTER, R::group_03, 0, 0, "", "item_hamster_sp_t0001_sold", true},  // free rows pass
        {HOMETAG::HAMSTER, R::group_05, 1000, 0, "", "item_hamster_panda", true},   // exactly the price
        {HOMETAG::HAMSTER, R::group_05, 999, 0, "", "item_hamster_panda", false},
        {HOMETAG::TICKET, R::none, 0, 14, "", "item_hamster_sp_t0001", true},
        {HOMETAG::TICKET, R::none, 0, 13, "", "item_hamster_sp_t0001", false},
        {HOMETAG::TICKET, R::none, 0, 99, "item_hamster_sp_t0001", "item_hamster_sp_t0001", false},
        {HOMETAG::TICKET, R::none, 0, 99, "item_hamster_sp_t0001", "item_hamster_sp_t0002", true},
        {HOMETAG::CAGE, R::none, 500, 0, "", "item_cage_sand_coin", true},
        {HOMETAG::CAGE, R::none, 499, 0, "", "item_cage_sand_coin", false},
        {HOMETAG::CAGE, R::none, 0, 0, "", "item_cage_default", false},  // the cage in use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + std::to_string(static_cast<int>(c.tab)));
        // The rule reads the tab, the best closeness, the purse and the sold-out list, so every
        // case sets all of them and nothing carries over from the case before.
        shop.m_target = c.tab;
        Best(c.best);
        G::pp()->set_coin(c.coins);
        G::pp()->set_ticket(c.tickets);
        SettingsSaves::set_SOLDOUTGOODS(c.soldout);
        EXPECT_EQ(shop.is_buyable_item(Row(c.id)), c.buyable);
    }
}

TEST_F(ShopRules, UnlockTextsByPositionForGoldenAndByNameForDjungarian) {
    struct Case {
        AnimalType animal;
        std::string id;
        std::optional<int> level;
        std::string text;
    };
    const std::string g4 = TP::Get(TID::unlock_group04), g5 = TP::Get(TID::unlock_group05),
                      g6 = TP::Get(TID::unlock_group06), g7 = TP::Get(TID::unlock_group07),
                      g8 = TP::Get(TID::unlock_group08);
    // The level is the group number plus 2: mink opens with group 06 at level 8. An unknown id
    // falls through to level 10 and group 08 for the golden hamster, while the Djungarian side
    // gives no level at all.
    const Case cases[] = {
        {AnimalType::HAMSTER, "item_hamster_golden", 6, g4},   {AnimalType::HAMSTER, "item_hamster_kinkuma", 6, g4},
        {AnimalType::HAMSTER, "item_hamster_ambrows", 7, g5},  {AnimalType::HAMSTER, "item_hamster_mink", 8, g6},
        {AnimalType::HAMSTER, "item_hamster_tricolor", 9, g7}, {AnimalType::HAMSTER, "item_hamster_banded", 10, g8},
        {AnimalType::HAMSTER, "item_hamster_gender", 10, g8},  {AnimalType::HAMSTER, "item_nothing", 10, g8},
        {AnimalType::JUNGARIAN, "item_djan_yellow", 6, g4},    {AnimalType::JUNGARIAN, "item_djan_coffee", 7, g5},
        {AnimalType::JUNGARIAN, "item_djan_creamy", 8, g6},    {AnimalType::JUNGARIAN, "item_djan_choco", 9, g7},
        {AnimalType::JUNGARIAN, "item_djan_chara", 10, g8},
        {AnimalType::JUNGARIAN, "item_hamster_panda", std::nullopt, ""},
    };
    // If the texts failed to load and came out alike, the comparisons below could not tell one
    // group from another.
    ASSERT_NE(g4, g8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        G::pp()->set_animal_type(c.animal);
        const auto u = UIShopControl::UnlockOf(c.id);
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.text, c.text);
    }
}

TEST_F(ShopRules, DecodingABoughtHamsterProduct) {
    struct Case {
        AnimalType animal;
        std::string id;
        std::optional<HAMSTERTYPE> type;
        std::string skin;
    };
    // A breed product gives its type. A skin product gives type NONE and the part between
    // "item_hamster_" and "_sold", so item_hamster_gt_t0008_sold becomes gt_t0008.
    const Case cases[] = {
        {AnimalType::HAMSTER, "item_hamster_panda", HAMSTERTYPE::PANDA, ""},
        {AnimalType::JUNGARIAN, "item_djan_white", HAMSTERTYPE::DJAN_WHITE, ""},
        {AnimalType::HAMSTER, "item_hamster_sp_t0001_sold", HAMSTERTYPE::NONE, "sp_t0001"},
        {AnimalType::HAMSTER, "item_hamster_gt_t0008_sold", HAMSTERTYPE::NONE, "gt_t0008"},
        {AnimalType::HAMSTER, "item_djan_white", std::nullopt, ""},  // not a product of this animal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        G::pp()->set_animal_type(c.animal);
        const auto choice = UIShopControl::DecodeHamsterProduct(c.id);
        // This has to stop the test on a mismatch, because *c.type is read below and must hold a
        // value whenever choice does.
        ASSERT_EQ(choice.has_value(), c.type.has_value());
        if (!choice) continue;
        EXPECT_EQ(choice->type, *c.type);
        EXPECT_EQ(choice->skin, c.skin);
    }
}

TEST_F(ShopRules, SoldOutEntriesContainingAText) {
    // The record is one text split at its commas. The middle entry lacks "_hamster_" and drops
    // out, and the other two keep their stored order.
    SettingsSaves::set_SOLDOUTGOODS("item_hamster_sp_t0003, item_etc_x ,item_hamster_gt_t0008");
    EXPECT_EQ(UIShopControl::Get_SoldoutGoodsContains("_hamster_"),
              (std::vector<std::string>{"item_hamster_sp_t0003", "item_hamster_gt_t0008"}));
    SettingsSaves::set_SOLDOUTGOODS("");
    EXPECT_TRUE(UIShopControl::Get_AllSouldoutGoods().empty());
}

}  // namespace

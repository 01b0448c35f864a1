/*
 * Pins the numbers and names of the item enumerations, because both are used as data. Numbers are
 * stored in the preferences and read back, while names are joined into text identifiers and
 * resource names. Renumbering or renaming an enumerator therefore breaks more than the code that
 * mentions it, and these tests make such a change visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GAD.h"
#include "data/TID.h"
#include "model/PlayerPrefsUtil.h"
#include "util/EnumUtil.h"

TEST(GAD, ItemIdsHaveTheirNumbersWithFourGaps) {
    const auto values = EnumUtil::GetValues<GAD::ITID>();
    // The numbers 0 to 82 less the four gaps checked below leave 79.
    ASSERT_EQ(values.size(), 79u);
    EXPECT_EQ(values.front(), GAD::ITID::none);
    EXPECT_EQ(values.back(), GAD::ITID::item_djan_chara);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_djan_chara), 82);
    for (int missing : {3, 4, 7, 8}) EXPECT_FALSE(EnumUtil::IsValidValue<GAD::ITID>(missing)) << missing;
    // GetValues has to return ascending values without duplicates; front and back above rely on
    // that order.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i - 1], values[i]);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_normal_water), 5);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_corn), 9);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_hamster_sp_t0001), 56);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_etc_changegender), 64);
    EXPECT_EQ(static_cast<int>(GAD::ITID::item_hamster_gt_t0008_sold), 74);
}

TEST(GAD, NamesReadAndWriteAsData) {
    for (const GAD::ITID v : EnumUtil::GetValues<GAD::ITID>())
        EXPECT_EQ(EnumUtil::TryParse(EnumUtil::ToString(v), GAD::ITID::none), v) << EnumUtil::ToString(v);
    // An item's effect text is found by adding "_effect" to the item's name, so the names in ITID
    // and TID must stay in step.
    EXPECT_EQ(EnumUtil::ToString(GAD::ITID::item_takumi_water) + "_effect", "item_takumi_water_effect");
    EXPECT_EQ(EnumUtil::TryParse("item_takumi_water_effect", TID::none), TID::item_takumi_water_effect);
    EXPECT_EQ(
        EnumUtil::GetNames<GAD::RGroup>(),
        (std::vector<std::string>{"none", "group_a", "group_b", "group_01", "group_02", "group_03", "group_04",
                                  "group_05", "group_06", "group_07", "group_08", "group_09", "group_10", "group_11"}));
    EXPECT_EQ(EnumUtil::TryParse("group_11", GAD::RGroup::none), GAD::RGroup::group_11);
    EXPECT_EQ(EnumUtil::GetNames<GAD::HIcon>(), (std::vector<std::string>{"none", "game_over", "sick", "bad", "good"}));
    // The name of the enumerator becomes the end of the resource name, so renaming sick would ask
    // for a different resource.
    EXPECT_EQ("home_healthicon_" + EnumUtil::ToString(GAD::HIcon::sick), "home_healthicon_sick");
    EXPECT_EQ("foodshop_pricebar_" + EnumUtil::ToString(GAD::PGroup::ticket), "foodshop_pricebar_ticket");
    EXPECT_EQ(static_cast<int>(GAD::PGroup::ticket), 4);
    // The numbering skips 3, so a valid PGroup cannot be recognised by a range check up to ticket
    // = 4.
    EXPECT_FALSE(EnumUtil::IsValidValue<GAD::PGroup>(3));
}

TEST(GAD, EveryItemButTheCageSubAndTheMissionsHasATextOfItsName) {
    for (const GAD::ITID v : EnumUtil::GetValues<GAD::ITID>()) {
        const std::string name = EnumUtil::ToString(v);
        // This overload reports whether the name exists in TID instead of falling back to a given
        // value.
        const bool ownText = EnumUtil::TryParse(EnumType::Of<TID>(), name).has_value();
        const bool expected = v != GAD::ITID::item_cage_sub && name.find("_mission_") == std::string::npos;
        EXPECT_EQ(ownText, expected) << name;
    }
}

TEST(GAD, StoredIdsThatAreNoValueReadBackAsNone) {
    const std::string key = "{5C1D8E02-7B3F-4A96-8D21-E0F4B7C3A915}";
    PlayerPrefsUtil::ResetTable();
    EnumUtil::PlayerPrefsSet(key, GAD::ITID::item_kiwami_water);
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<GAD::ITID>(key), GAD::ITID::item_kiwami_water);
    PlayerPrefsUtil::SetInt(key, 7);
    // 7 is one of the gaps in ITID. A stored number without an enumerator gives none, not the
    // default passed in, so item_pellet must not appear here.
    EXPECT_EQ(EnumUtil::PlayerPrefsGet<GAD::ITID>(key, GAD::ITID::item_pellet), GAD::ITID::none);
}

TEST(GAD, OtherEnumerationsAndConstants) {
    // Twelve values with capture_ar_daymax at 11 fit a numbering from 0 without gaps, unlike ITID.
    EXPECT_EQ(EnumUtil::Size<GAD::EAct>(), 12);
    EXPECT_EQ(EnumUtil::ToString(GAD::EAct::capture_ar_daymax), "capture_ar_daymax");
    EXPECT_EQ(static_cast<int>(GAD::EAct::capture_ar_daymax), 11);
    EXPECT_EQ(static_cast<int>(GAD::FGroup::etc), 8);
    EXPECT_EQ(static_cast<int>(GAD::NewArrivalType::group_09_released), 6);
    EXPECT_EQ(GAD::BABY_DAYS, 3);
    EXPECT_EQ(GAD::CHILD_DAYS, 7);
    EXPECT_EQ(GAD::TIMESTOP01_DAYS, 7);
    EXPECT_EQ(GAD::TIMESTOP02_DAYS, 30);
    // The largest 32-bit int, so adding days to it in int would overflow.
    EXPECT_EQ(GAD::TIMESTOP03_DAYS, 2147483647);
}

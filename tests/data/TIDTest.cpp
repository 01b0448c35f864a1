/*
 * Pins the numbers and names of the text identifiers, since message lists are indexed by number
 * and text keys are matched by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TID.h"
#include "util/EnumUtil.h"

TEST(TID, NineHundredEightyOneValuesWithoutGaps) {
    const auto values = EnumUtil::GetValues<TID>();
    ASSERT_EQ(values.size(), 981u);
    // Each value must equal its position, so a gap or a swap stops the test here. The fixed pairs
    // below also catch an insertion balanced by a removal, which keeps the count at 981.
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(static_cast<int>(values[i]), static_cast<int>(i));
    EXPECT_EQ(static_cast<int>(TID::item_hamster_sp_t0001), 340);
    EXPECT_EQ(static_cast<int>(TID::update_v503), 968);
    EXPECT_EQ(static_cast<int>(TID::ph_cupon_copied), 969);
    EXPECT_EQ(static_cast<int>(TID::share_error), 970);
    EXPECT_EQ(static_cast<int>(TID::home_day_label), 971);
    EXPECT_EQ(static_cast<int>(TID::home_cap_option), 980);
    EXPECT_EQ(static_cast<int>(TID::fs_shoptitle), 50);
    EXPECT_EQ(static_cast<int>(TID::end_name), 384);
    EXPECT_EQ(static_cast<int>(TID::update_app_available), 393);
    EXPECT_EQ(static_cast<int>(TID::ftuto_begin_3), 950);
}

TEST(TID, NamesAreTheSystemsOwn) {
    struct Case {
        TID id;
        const char* name;
    };
    for (const Case& c :
         {Case{TID::NAME_is_dislike, "__NAME__is_dislike"}, Case{TID::you_give_ITEM, "you_give__ITEM__"},
          Case{TID::NAME_friendly_changed_ATOB, "__NAME__friendly_changed__ATOB__"},
          Case{TID::tips_tc_hint_ｂ, "tips_tc_hint_\xEF\xBD\x82"}, Case{TID::reserved_385, "reserved_385"},
          Case{TID::st_NONE, "st_NONE"}}) {
        EXPECT_EQ(EnumUtil::ToString(c.id), c.name);
        EXPECT_EQ(EnumUtil::TryParse(c.name, TID::none), c.id) << c.name;
    }
    // The enumerator drops the double underscores, and that spelling is no name, so parsing yields
    // the fallback.
    EXPECT_EQ(EnumUtil::TryParse("NAME_is_dislike", TID::none), TID::none);
}

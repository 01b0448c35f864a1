#include <gtest/gtest.h>

#include <span>

#include "data/GADItems.h"
#include "model/LogicItemUtil.h"
#include "util/EnumUtil.h"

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

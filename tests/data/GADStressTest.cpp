/*
 * Checks the table of losses per hour away and the table of coins per action. The losses are
 * tested twice, once against a formula for all rows and once against written-out numbers fetched
 * through the hour lookup, so a mistake in the formula would not go unnoticed.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "data/GADStress.h"

namespace {
// The row of an hour count, as the away-time calculation looks it up.
const GAD::closeness_stress2* RowOfHour(int hour) {
    for (const GAD::closeness_stress2& row : GAD::m_closeness_stress2)
        if (row.hour == hour) return &row;
    // No row matches outside hours 1 to 178, so callers must check for null before reading.
    return nullptr;
}
} // namespace

TEST(GADStress, EveryHourFollowsTheRule) {
    ASSERT_EQ(GAD::m_closeness_stress2.size(), 178u);
    for (std::size_t i = 0; i < GAD::m_closeness_stress2.size(); ++i) {
        const GAD::closeness_stress2& row = GAD::m_closeness_stress2[i];
        // Row 0 is hour 1; there is no row for hour 0.
        const double h = static_cast<double>(i + 1);
        EXPECT_EQ(row.hour, h);
        // Each loss starts after its own free period of 6, 12 or 24 hours and grows evenly. Hour
        // 25 gives 40 * 19 = 760, 10 * 13 = 130 and 5 * 1 = 5.
        EXPECT_EQ(row.minus_hungry, h > 6 ? 40 * (h - 6) : 0) << h;
        EXPECT_EQ(row.minus_thirsty, h > 12 ? 10 * (h - 12) : 0) << h;
        EXPECT_EQ(row.minus_dirty, h > 24 ? 5 * (h - 24) : 0) << h;
    }
}

TEST(GADStress, TellingHours) {
    struct Case {
        int hour;
        double hungry, thirsty, dirty;
    };
    // The hours lie on both sides of each threshold (6 and 7, 12 and 13, 24 and 25) and at both
    // ends of the table.
    const Case cases[] = {
        {1, 0, 0, 0},      {6, 0, 0, 0},      {7, 40, 0, 0},        {12, 240, 0, 0},       {13, 280, 10, 0},
        {24, 720, 120, 0}, {25, 760, 130, 5}, {48, 1680, 360, 120}, {100, 3760, 880, 380}, {178, 6880, 1660, 770},
    };
    for (const Case& c : cases) {
        const GAD::closeness_stress2* row = RowOfHour(c.hour);
        ASSERT_NE(row, nullptr) << c.hour;
        EXPECT_EQ(row->minus_hungry, c.hungry) << c.hour;
        EXPECT_EQ(row->minus_thirsty, c.thirsty) << c.hour;
        EXPECT_EQ(row->minus_dirty, c.dirty) << c.hour;
    }
    EXPECT_EQ(RowOfHour(0), nullptr);
    EXPECT_EQ(RowOfHour(179), nullptr);
    // Totals: the hunger loss from hour 10 to hour 12.
    EXPECT_EQ(RowOfHour(12)->minus_hungry - RowOfHour(10)->minus_hungry, 80);
}

TEST(GADStress, CoinsPerAction) {
    struct Case {
        GAD::EAct act;
        double coins;
    };
    const Case rows[] = {
        {GAD::EAct::game_start, 20}, {GAD::EAct::feed, 15},       {GAD::EAct::water, 15},
        {GAD::EAct::clean, 5},       {GAD::EAct::relation, 5},    {GAD::EAct::album, 20},
        {GAD::EAct::capture, 0},     {GAD::EAct::capture_ar, 50}, {GAD::EAct::capture_ar_daymax, 150},
    };
    ASSERT_EQ(GAD::m_coin.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(GAD::m_coin[i].act, rows[i].act) << i;
        EXPECT_EQ(GAD::m_coin[i].get_coin, rows[i].coins) << i;
    }
}

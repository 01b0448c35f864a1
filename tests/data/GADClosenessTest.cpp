/*
 * Checks the closeness tables against figures written out here: the level table's numbering, its
 * runs of groups and icons, sample points, and the points granted per action and per stroking
 * session. Level rows are reached by position, index = level + 20, so the first test, which ties
 * level to index, is what gives the lookups of the next two their meaning. The last test covers
 * the two double-to-int conversions, including NaN and values beyond the int range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "data/GADCloseness.h"
#include "data/GADTable.h"

using GAD::HIcon;
using GAD::RGroup;

TEST(GADCloseness, LevelsRunFromMinus20To100WithStrictlyRisingPoints) {
    ASSERT_EQ(GAD::m_closeness.size(), 121u);
    for (std::size_t i = 0; i < GAD::m_closeness.size(); ++i) {
        const GAD::closeness& row = GAD::m_closeness[i];
        EXPECT_EQ(row.level, -20.0 + static_cast<double>(i)) << i;
        ASSERT_TRUE(GAD::IsSet(row.point)) << i;
        // Row 0 has no predecessor to compare with. Strict rising means that no two levels share a
        // point value.
        if (i > 0) {
            EXPECT_LT(GAD::m_closeness[i - 1].point, row.point) << i;
        }
    }
}

TEST(GADCloseness, GroupsAndIconsComeInRunsOfLevels) {
    struct Run {
        RGroup group;
        HIcon icon;
        int first;
        int last;
    };
    // The runs join without gap or overlap from -20 to 100, so each of the 121 rows is checked
    // once. Changing one border means changing its neighbour too.
    const Run runs[] = {
        {RGroup::group_a, HIcon::game_over, -20, -20}, {RGroup::group_b, HIcon::sick, -19, -19},
        {RGroup::group_01, HIcon::bad, -18, -11},      {RGroup::group_02, HIcon::good, -10, 0},
        {RGroup::group_03, HIcon::good, 1, 10},        {RGroup::group_04, HIcon::good, 11, 25},
        {RGroup::group_05, HIcon::good, 26, 40},       {RGroup::group_06, HIcon::good, 41, 50},
        {RGroup::group_07, HIcon::good, 51, 60},       {RGroup::group_08, HIcon::good, 61, 70},
        {RGroup::group_09, HIcon::good, 71, 80},       {RGroup::group_10, HIcon::good, 81, 90},
        {RGroup::group_11, HIcon::good, 91, 100},
    };
    for (const Run& r : runs) {
        for (int level = r.first; level <= r.last; ++level) {
            // Level -20 lands on index 0 and level 100 on index 120. The sum is made in int before
            // the cast, as a negative level cast first would wrap.
            const GAD::closeness& row = GAD::m_closeness[static_cast<std::size_t>(level + 20)];
            EXPECT_EQ(row.group, r.group) << level;
            EXPECT_EQ(row.icon, r.icon) << level;
        }
    }
}

TEST(GADCloseness, TellingPoints) {
    struct Case {
        int level;
        double point;
    };
    // Several pairs sit on both sides of a group border, such as -11 and -10, 10 and 11, or 25 and
    // 26.
    const Case cases[] = {{-20, -8000},  {-19, -5999},  {-18, -5116},  {-11, -2138}, {-10, -1853}, {-1, -210},
                          {0, -100},     {1, 0},        {2, 100},      {10, 1358},   {11, 1594},   {25, 8850},
                          {26, 9835},    {40, 40145},   {50, 105719},  {60, 290739}, {70, 797759}, {80, 1936779},
                          {90, 4117799}, {99, 7457117}, {100, 7938819}};
    for (const Case& c : cases)
        EXPECT_EQ(GAD::m_closeness[static_cast<std::size_t>(c.level + 20)].point, c.point) << c.level;
}

TEST(GADCloseness, ClosenessPerActionAndPerStrokingSession) {
    ASSERT_EQ(GAD::m_get_closeness.size(), 6u);
    const GAD::EAct acts[] = {GAD::EAct::game_start, GAD::EAct::feed,  GAD::EAct::water,
                              GAD::EAct::clean,      GAD::EAct::album, GAD::EAct::camera};
    const double points[] = {300, GAD::NOT_SET, GAD::NOT_SET, 50, 200, 50};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GAD::m_get_closeness[i].act, acts[i]) << i;
        // NaN is unequal even to itself, so an equality check could not pass for the feed and
        // water rows, which hold NOT_SET.
        if (std::isnan(points[i]))
            EXPECT_FALSE(GAD::IsSet(GAD::m_get_closeness[i].plus_rp_02)) << i;
        else
            EXPECT_EQ(GAD::m_get_closeness[i].plus_rp_02, points[i]) << i;
    }

    ASSERT_EQ(GAD::m_get_friendship_closeness.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        const GAD::get_friendship_closeness& row = GAD::m_get_friendship_closeness[i];
        // Relies on group_01 to group_11 having consecutive numbers: i = 10 must give group_11.
        EXPECT_EQ(static_cast<int>(row.group), static_cast<int>(RGroup::group_01) + static_cast<int>(i));
        EXPECT_EQ(row.plus_rp_03, i == 0 ? 40.0 : i == 1 ? 20.0 : 10.0) << i;
    }
}

TEST(GADTable, IntegerReadsOfNumbers) {
    struct Case {
        double value;
        int rounded;
        int truncated;
    };
    // Ties round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, while truncation cuts
    // towards zero. NaN becomes 0, and values out of range stop at the int limits. The lower limit
    // is written as a subtraction because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-2.5, -2, -2},
        {-3.5, -4, -3},
        {2.4, 2, 2},
        {2.6, 3, 2},
        {-0.5, 0, 0},
        {0.5, 0, 0},
        {1.5, 2, 1},
        {-1.7, -2, -1},
        {300, 300, 300},
        {GAD::NOT_SET, 0, 0},
        {1e300, 2147483647, 2147483647},
        {-1e300, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GAD::RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(GAD::TruncToInt(c.value), c.truncated) << c.value;
    }
}

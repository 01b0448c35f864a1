#include <gtest/gtest.h>

#include <climits>

#include "data/GADCloseness.h"
#include "model/LogicUtil.h"

using GAD::EAct;
using GAD::HIcon;
using GAD::RGroup;

TEST(LogicUtilCloseness, CalcClosenessLevelOfValues) {
    struct Case {
        int closeness;
        int level;
    };
    const Case cases[] = {
        {INT_MIN, -20}, {-8001, -20},  {-8000, -20},  {-7999, -20},   {-6000, -20},   {-5999, -19},   {-5117, -19},
        {-5116, -18},   {-2138, -11},  {-2137, -11},  {-1854, -11},   {-1853, -10},   {-211, -2},     {-210, -1},
        {-101, -1},     {-100, 0},     {-1, 0},       {0, 1},         {99, 1},        {100, 2},       {1357, 9},
        {1358, 10},     {7457117, 99}, {7938818, 99}, {7938819, 100}, {7938820, 100}, {INT_MAX, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(LogicUtil::CalcClosenessLevel(c.closeness), c.level) << c.closeness;
}

TEST(LogicUtilCloseness, EveryRowPointStartsItsOwnLevel) {
    for (const GAD::closeness& row : GAD::m_closeness) {
        const int point = static_cast<int>(row.point);
        const int level = static_cast<int>(row.level);
        EXPECT_EQ(LogicUtil::CalcClosenessLevel(point), level) << point;
        if (level > -20) {
            EXPECT_EQ(LogicUtil::CalcClosenessLevel(point - 1), level - 1) << point;
        }
    }
}

TEST(LogicUtilCloseness, RowOfALevel) {
    struct Case {
        int level;
        RGroup group;
        HIcon icon;
        int point;
    };
    const Case cases[] = {
        {-20, RGroup::group_a, HIcon::game_over, -8000}, {-19, RGroup::group_b, HIcon::sick, -5999},
        {-11, RGroup::group_01, HIcon::bad, -2138},      {-10, RGroup::group_02, HIcon::good, -1853},
        {1, RGroup::group_03, HIcon::good, 0},           {100, RGroup::group_11, HIcon::good, 7938819},
    };
    for (const Case& c : cases) {
        const GAD::closeness* row = LogicUtil::GetClosenessData(c.level);
        ASSERT_NE(row, nullptr) << c.level;
        EXPECT_EQ(row->group, c.group) << c.level;
        EXPECT_EQ(row->icon, c.icon) << c.level;
        EXPECT_EQ(LogicUtil::GetClosenessPointByLevel(c.level), c.point) << c.level;
    }
    for (int missing : {101, -21, INT_MIN, INT_MAX}) {
        EXPECT_EQ(LogicUtil::GetClosenessData(missing), nullptr) << missing;
        EXPECT_EQ(LogicUtil::GetClosenessPointByLevel(missing), 0) << missing;
    }
}

TEST(LogicUtilCloseness, ClosenessAndCoinsByActAndGroup) {
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::feed), 0);  // not set
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::water), 0);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::album), 200);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::camera), 50);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::game_start), 300);
    EXPECT_EQ(LogicUtil::GetClosenessByAct(EAct::home), 0);  // no row

    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_a), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_b), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::none), 0);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_01), 40);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_02), 20);
    EXPECT_EQ(LogicUtil::GetFriendshipCloseness(RGroup::group_11), 10);

    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::relation), 5);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::capture), 0);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::game_start), 20);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::capture_ar_daymax), 150);
    // An act without a coin row.
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::camera), INT_MIN);
    EXPECT_EQ(LogicUtil::GetConisByAct(EAct::home), INT_MIN);
}

#pragma once
// The design enumerations and constants shared by the design tables, the rules and the screens.
// All are 32-bit signed integers with fixed values. The names of ITID, RGroup, HIcon and PGroup
// are data as well: settings sections and keys, text identifiers and picture names are built
// from them, so they must not be renamed.
#include "util/EnumInfo.h"

// Every item and mission, by the number the saved state keeps (3, 4, 7 and 8 are not assigned).
#define GAD_ITID_VALUES(X)            \
    X(none, 0)                        \
    X(item_pellet, 1)                 \
    X(item_natural, 2)                \
    X(item_normal_water, 5)           \
    X(item_better_water, 6)           \
    X(item_corn, 9)                   \
    X(item_sunflower, 10)             \
    X(item_cheese, 11)                \
    X(item_carrots, 12)               \
    X(item_fruits, 13)                \
    X(item_genki, 14)                 \
    X(item_byoki, 15)                 \
    X(item_cage_default, 16)          \
    X(item_cage_sand, 17)             \
    X(item_cage_sweet, 18)            \
    X(item_cage_sub, 19)              \
    X(item_hamster_golden, 20)        \
    X(item_hamster_panda, 21)         \
    X(item_hamster_albino, 22)        \
    X(item_hamster_kinkuma, 23)       \
    X(item_hamster_ambrows, 24)       \
    X(item_hamster_mink, 25)          \
    X(item_hamster_tricolor, 26)      \
    X(item_hamster_banded, 27)        \
    X(item_hamster_gender, 28)        \
    X(item_balance_coin, 29)          \
    X(item_premium_coin, 30)          \
    X(item_takumi, 31)                \
    X(item_kiwami, 32)                \
    X(item_mineral_water_coin, 33)    \
    X(item_natural_water_coin, 34)    \
    X(item_takumi_water, 35)          \
    X(item_kiwami_water, 36)          \
    X(item_growth01a, 37)             \
    X(item_growth02a, 38)             \
    X(item_cage_sand_coin, 39)        \
    X(item_cage_sweet_coin, 40)       \
    X(item_timestop01, 41)            \
    X(item_timestop02, 42)            \
    X(item_timestop03, 43)            \
    X(item_cage_sub_coin, 44)         \
    X(item_mission_all_d, 45)         \
    X(item_mission_fw_d, 46)          \
    X(item_mission_relation_01_d, 47) \
    X(item_mission_capture_ar_d, 48)  \
    X(item_mission_relation_02_d, 49) \
    X(item_mission_play_d, 50)        \
    X(item_mission_syashin, 51)       \
    X(item_mission_ar, 52)            \
    X(item_mission_clean, 53)         \
    X(item_mission_newalbum, 54)      \
    X(item_mission_fureai, 55)        \
    X(item_hamster_sp_t0001, 56)      \
    X(item_hamster_sp_t0002, 57)      \
    X(item_hamster_sp_t0003, 58)      \
    X(item_hamster_sp_t0004, 59)      \
    X(item_hamster_sp_t0005, 60)      \
    X(item_hamster_sp_t0006, 61)      \
    X(item_hamster_sp_t0007, 62)      \
    X(item_hamster_sp_t0008, 63)      \
    X(item_etc_changegender, 64)      \
    X(item_hamster_sp_t0001_sold, 65) \
    X(item_hamster_sp_t0002_sold, 66) \
    X(item_hamster_sp_t0003_sold, 67) \
    X(item_hamster_sp_t0004_sold, 68) \
    X(item_hamster_sp_t0005_sold, 69) \
    X(item_hamster_sp_t0006_sold, 70) \
    X(item_hamster_sp_t0007_sold, 71) \
    X(item_hamster_sp_t0008_sold, 72) \
    X(item_hamster_gt_t0008, 73)      \
    X(item_hamster_gt_t0008_sold, 74) \
    X(item_djan_normal, 75)           \
    X(item_djan_white, 76)            \
    X(item_djan_blue, 77)             \
    X(item_djan_yellow, 78)           \
    X(item_djan_coffee, 79)           \
    X(item_djan_creamy, 80)           \
    X(item_djan_choco, 81)            \
    X(item_djan_chara, 82)

// An action that gives coins or closeness.
#define GAD_EACT_VALUES(X) \
    X(none, 0)             \
    X(game_start, 1)       \
    X(feed, 2)             \
    X(water, 3)            \
    X(clean, 4)            \
    X(relation, 5)         \
    X(album, 6)            \
    X(camera, 7)           \
    X(home, 8)             \
    X(capture, 9)          \
    X(capture_ar, 10)      \
    X(capture_ar_daymax, 11)

// The relation group of a closeness level.
#define GAD_RGROUP_VALUES(X) \
    X(none, 0)               \
    X(group_a, 1)            \
    X(group_b, 2)            \
    X(group_01, 3)           \
    X(group_02, 4)           \
    X(group_03, 5)           \
    X(group_04, 6)           \
    X(group_05, 7)           \
    X(group_06, 8)           \
    X(group_07, 9)           \
    X(group_08, 10)          \
    X(group_09, 11)          \
    X(group_10, 12)          \
    X(group_11, 13)

// The heart icon of a closeness level.
#define GAD_HICON_VALUES(X) \
    X(none, 0)              \
    X(game_over, 1)         \
    X(sick, 2)              \
    X(bad, 3)               \
    X(good, 4)

// The kind of an item (its feed_group).
#define GAD_FGROUP_VALUES(X) \
    X(none, 0)               \
    X(feed, 1)               \
    X(water, 2)              \
    X(sweets, 3)             \
    X(medicine, 4)           \
    X(cage, 5)               \
    X(hamster, 6)            \
    X(mission, 7)            \
    X(etc, 8)

// How an item is paid (its price_group); there is no value 3.
#define GAD_PGROUP_VALUES(X) \
    X(none, 0)               \
    X(free, 1)               \
    X(coin, 2)               \
    X(ticket, 4)

// Declared with the others; no reader uses it.
#define GAD_NEWARRIVALTYPE_VALUES(X) \
    X(none, 0)                       \
    X(group_04_released, 1)          \
    X(group_05_released, 2)          \
    X(group_06_released, 3)          \
    X(group_07_released, 4)          \
    X(group_08_released, 5)          \
    X(group_09_released, 6)

namespace GAD {

ENUM_CLASS(ITID, GAD_ITID_VALUES);
ENUM_CLASS(EAct, GAD_EACT_VALUES);
ENUM_CLASS(RGroup, GAD_RGROUP_VALUES);
ENUM_CLASS(HIcon, GAD_HICON_VALUES);
ENUM_CLASS(FGroup, GAD_FGROUP_VALUES);
ENUM_CLASS(PGroup, GAD_PGROUP_VALUES);
ENUM_CLASS(NewArrivalType, GAD_NEWARRIVALTYPE_VALUES);

// Days from its birth after which a baby grows into a child.
inline constexpr int BABY_DAYS = 3;
// Days a child stays a child before its adult ceremony; the time-stop days are added to them.
inline constexpr int CHILD_DAYS = 7;
// Days that item_timestop01 and item_timestop02 add.
inline constexpr int TIMESTOP01_DAYS = 7;
inline constexpr int TIMESTOP02_DAYS = 30;
// item_timestop03 sets the added days to the largest int: the child's growth stops for good.
inline constexpr int TIMESTOP03_DAYS = 2147483647;

}  // namespace GAD

ENUM_INFO(GAD::ITID, GAD_ITID_VALUES)
ENUM_INFO(GAD::EAct, GAD_EACT_VALUES)
ENUM_INFO(GAD::RGroup, GAD_RGROUP_VALUES)
ENUM_INFO(GAD::HIcon, GAD_HICON_VALUES)
ENUM_INFO(GAD::FGroup, GAD_FGROUP_VALUES)
ENUM_INFO(GAD::PGroup, GAD_PGROUP_VALUES)
ENUM_INFO(GAD::NewArrivalType, GAD_NEWARRIVALTYPE_VALUES)

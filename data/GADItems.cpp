/*
 * Holds the fixed design values of the items and missions as eight read-only tables, with one row
 * for each ITID except none and item_cage_sub. The tables are split by use, and the feed_group and
 * price_group in a row tell what it is and how it is paid. Rows are filled by position, so two
 * numbers of the same type that change places still compile. The array size is part of the type
 * and must change with the number of rows. Because of constinit the tables are ready before any
 * dynamic initializer runs.
 */
#include "data/GADItems.h"

namespace GAD {

// clang-format off: one row per line, as the design gives them.

// Each row: item_name_01, item_name_02, feed_group, plus_rp_04, effect_h, drop_m, reuse_h,
// buy_protect, price_group, price, ticket.

constinit const std::array<item_data, 6> m_dining = std::to_array<item_data>({
    {ITID::item_pellet, "試供品ペレット", FGroup::feed, 50, 6, 36, 3, 9, PGroup::free, 0, 0},
    {ITID::item_natural, "ナチュラルセレクト", FGroup::feed, 70, 8, 48, 4, 1, PGroup::coin, 100, 0},
    {ITID::item_balance_coin, "バランスフード(コイン)", FGroup::feed, 100, 12, 72, 6, 1, PGroup::coin, 200, 0},
    {ITID::item_premium_coin, "プレミアムミックス(コイン)", FGroup::feed, 200, 24, 144, 12, -99, PGroup::coin, 300, 0},
    {ITID::item_takumi, "匠ミックス", FGroup::feed, 400, 48, 288, 24, -99, PGroup::coin, 400, 0},
    {ITID::item_kiwami, "極ミックス", FGroup::feed, 1000, 120, 720, 24, -99, PGroup::coin, 500, 0},
});

// The hour and drop figures follow the same pattern as in m_dining: drop_m is six times effect_h,
// and reuse_h is half of effect_h but at most 24. For item_better_water, 14 gives 84 and 7; for
// item_kiwami_water, 120 gives 720, while half would be 60 and the row holds 24. A change to
// effect_h therefore touches two more columns if the pattern is to hold.
constinit const std::array<item_data, 6> m_water = std::to_array<item_data>({
    {ITID::item_normal_water, "水道水", FGroup::water, 100, 12, 72, 6, -99, PGroup::free, 0, 0},
    {ITID::item_better_water, "ちょっといい水", FGroup::water, 140, 14, 84, 7, -99, PGroup::coin, 100, 0},
    {ITID::item_mineral_water_coin, "高級な水(コイン)", FGroup::water, 160, 16, 96, 8, -99, PGroup::coin, 200, 0},
    {ITID::item_natural_water_coin, "天然の水(コイン)", FGroup::water, 200, 24, 144, 12, -99, PGroup::coin, 300, 0},
    {ITID::item_takumi_water, "匠水", FGroup::water, 400, 48, 288, 24, -99, PGroup::coin, 400, 0},
    {ITID::item_kiwami_water, "極水", FGroup::water, 1000, 120, 720, 24, -99, PGroup::coin, 500, 0},
});

// Snacks carry the feed_group sweets and differ from food and water in having 0 for effect_h,
// drop_m and reuse_h; plus_rp_04 is their one effect figure. Price does not rise with it
// throughout: cheese, carrots and fruits all cost 500 but give 800, 900 and 1000.
constinit const std::array<item_data, 5> m_snack = std::to_array<item_data>({
    {ITID::item_corn, "トウモロコシ", FGroup::sweets, 200, 0, 0, 0, -99, PGroup::coin, 150, 0},
    {ITID::item_sunflower, "ひまわりの種", FGroup::sweets, 500, 0, 0, 0, -99, PGroup::coin, 300, 0},
    {ITID::item_cheese, "チーズ", FGroup::sweets, 800, 0, 0, 0, -99, PGroup::coin, 500, 0},
    {ITID::item_carrots, "にんじん", FGroup::sweets, 900, 0, 0, 0, -99, PGroup::coin, 500, 0},
    {ITID::item_fruits, "フルーツ", FGroup::sweets, 1000, 0, 0, 0, -99, PGroup::coin, 500, 0},
});

// Only item_genki and item_byoki have a plus_rp_04 here. The growth and time-stop rows hold 0 in
// all effect columns, so what they do cannot be read from this table; the days of the time-stop
// items are the TIMESTOP constants in GAD.h.
constinit const std::array<item_data, 7> m_medichine = std::to_array<item_data>({
    {ITID::item_genki, "ゲンキニナール", FGroup::medicine, 1200, 0, 0, 0, 1, PGroup::coin, 250, 0},
    {ITID::item_byoki, "ビョウキナオール", FGroup::medicine, 2500, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_growth01a, "コドモニナール", FGroup::medicine, 0, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_growth02a, "オトナニナール", FGroup::medicine, 0, 0, 0, 0, 1, PGroup::coin, 250, 0},
    {ITID::item_timestop01, "トキトメールα", FGroup::medicine, 0, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_timestop02, "トキトメールβ", FGroup::medicine, 0, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_timestop03, "トキトメールγ", FGroup::medicine, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
});

// The sand and sweet cages each have two rows with the same display name but different ids and
// prices: item_cage_sand costs 250 and item_cage_sand_coin 500. A row must therefore be found by
// its id, not by its name.
constinit const std::array<item_data, 6> m_cage = std::to_array<item_data>({
    {ITID::item_cage_default, "普通のケージ", FGroup::cage, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_cage_sand, "自然のケージ", FGroup::cage, 0, 0, 0, 0, 1, PGroup::coin, 250, 0},
    {ITID::item_cage_sweet, "お菓子のケージ", FGroup::cage, 0, 0, 0, 0, 1, PGroup::coin, 250, 0},
    {ITID::item_cage_sand_coin, "自然のケージ", FGroup::cage, 0, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_cage_sweet_coin, "お菓子のケージ", FGroup::cage, 0, 0, 0, 0, 1, PGroup::coin, 500, 0},
    {ITID::item_cage_sub_coin, "サブケージ", FGroup::cage, 0, 0, 0, 0, 100, PGroup::coin, 1000, 0},
});

// Rows run in ascending id order but with gaps: golden breeds and the gender change first, then
// the nine "_sold" rows, then the djungarian breeds. An index cannot be computed from an id:
// item_hamster_golden (20) is at index 0, item_djan_normal (75) at index 18. The "_sold" rows are
// free and repeat the names of the ticket hamsters in m_ticketgoods. item_hamster_gender is
// PGroup::coin with price 0, so a zero price does not imply PGroup::free.
constinit const std::array<item_data, 26> m_hamster = std::to_array<item_data>({
    {ITID::item_hamster_golden, "ゴールデン", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_hamster_panda, "パンダ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_hamster_albino, "アルビノ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_hamster_kinkuma, "キンクマ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_hamster_ambrows, "アンブロウズ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_hamster_mink, "ミンク", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_hamster_tricolor, "トリコロール", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_hamster_banded, "バンデッド", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_hamster_gender, "性別変更", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 0, 0},
    {ITID::item_hamster_sp_t0001_sold, "レッサーパンダ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0002_sold, "コウテイペンギン", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0003_sold, "ミケ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0004_sold, "ホワイトタイガー", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0005_sold, "マッスル", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0006_sold, "スカル", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0007_sold, "ミミクロ", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_sp_t0008_sold, "ファンシー", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_hamster_gt_t0008_sold, "スペースハムスター", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::free, 0, 0},
    {ITID::item_djan_normal, "ジャンガリアンノーマル", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_djan_white, "スノーホワイト", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_djan_blue, "ブルーサファイア", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_djan_yellow, "プディング", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 1000, 0},
    {ITID::item_djan_coffee, "コーヒー", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_djan_creamy, "クリーミーライン", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_djan_choco, "チョコレート", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
    {ITID::item_djan_chara, "キャラメル", FGroup::hamster, 0, 0, 0, 0, 1, PGroup::coin, 2000, 0},
});

// The first six rows are the missions whose ids end in "_d". item_mission_all_d is the one row in
// these tables with a nonzero ticket column; its price and plus_rp_04 are both 0. Every row says
// PGroup::coin, even where the price is 0.
constinit const std::array<item_data, 11> m_mission = std::to_array<item_data>({
    {ITID::item_mission_all_d, "1日のお世話を全て達成", FGroup::mission, 0, 0, 0, 0, 1, PGroup::coin, 0, 1},
    {ITID::item_mission_fw_d, "食事と水の量を1回チェックする", FGroup::mission, 100, 0, 0, 0, 1, PGroup::coin, 50, 0},
    {ITID::item_mission_relation_01_d, "ハムスターと1回ふれあう", FGroup::mission, 100, 0, 0, 0, 1, PGroup::coin, 50, 0},
    {ITID::item_mission_capture_ar_d, "ARモーションを1回撮影する", FGroup::mission, 100, 0, 0, 0, 1, PGroup::coin, 50, 0},
    {ITID::item_mission_relation_02_d, "ハムスターの親密度を1回チェックする", FGroup::mission, 100, 0, 0, 0, 1, PGroup::coin, 50, 0},
    {ITID::item_mission_play_d, "「きぼらる」で遊ぶ", FGroup::mission, 300, 0, 0, 0, 1, PGroup::coin, 100, 0},
    {ITID::item_mission_syashin, "写真を撮る", FGroup::mission, 50, 0, 0, 0, 1, PGroup::coin, 0, 0},
    {ITID::item_mission_ar, "ARを取る", FGroup::mission, 50, 0, 0, 0, 1, PGroup::coin, 0, 0},
    {ITID::item_mission_clean, "糞を一つ消す", FGroup::mission, 50, 0, 0, 0, 1, PGroup::coin, 0, 0},
    {ITID::item_mission_newalbum, "アルバムを一つ開放", FGroup::mission, 200, 0, 0, 0, 1, PGroup::coin, 0, 0},
    {ITID::item_mission_fureai, "ふれあいで遊ぶ", FGroup::mission, 50, 0, 0, 0, 1, PGroup::coin, 50, 0},
});

// With PGroup::ticket the price column counts tickets, so item_hamster_sp_t0001 costs 14 tickets
// while its own ticket column stays 0. The hamsters here have a "_sold" partner in m_hamster, but
// the distance between the two ids is not fixed: 56 pairs with 65, yet item_hamster_gt_t0008 is 73
// and pairs with 74. The last row is of group etc, so the table as a whole is not one feed_group.
constinit const std::array<item_data, 10> m_ticketgoods = std::to_array<item_data>({
    {ITID::item_hamster_sp_t0001, "レッサーパンダ", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 14, 0},
    {ITID::item_hamster_sp_t0002, "コウテイペンギン", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0003, "ミケ", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0004, "ホワイトタイガー", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0005, "マッスル", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0006, "スカル", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0007, "ミミクロ", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_sp_t0008, "ファンシー", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_hamster_gt_t0008, "スペースハムスター", FGroup::hamster, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 20, 0},
    {ITID::item_etc_changegender, "性別変更", FGroup::etc, NOT_SET, 0, 0, 0, 1, PGroup::ticket, 10, 0},
});

// clang-format on

} // namespace GAD

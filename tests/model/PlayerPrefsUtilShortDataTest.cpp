// The short export of the save data for the pet hotel: the packed album flags, the export's
// lines, a round trip into another table, and every refusal leaving table and storage untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/LogicUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/Base64.h"
#include "util/DateTime.h"
#include "util/IniUtil.h"

namespace {

using P = PlayerPrefsUtil;
using S = SettingsSaves;
using EventPlayedDic = LogicUtil::EventPlayedDic;
using AlbumType = LogicUtil::AlbumType;

// Several save entries hold INI text wrapped in Base64, and this lets the cases show that INI in
// readable form.
std::string B64(const std::string& text) { return Base64::Encode(text); }

// The parent album's packaged events, by number 1..10. An item is {v, p}: unlocked, played.
const std::vector<std::string> kMotions = {"e_wash_01",  "e_stretch_01",   "e_dig_01", "e_spin_01",  "e_sunflower_01",
                                           "e_golden_01", "e_jungarian_01", "e_hat_01", "e_sleep_01", "e_dance_01"};

// Every key of the settings catalogue in the key table, with the value exported and a different
// value of the same form that the receiving table holds before the restore.
struct KeyValues {
    // The long key under which the table stores the value. The export writes a short name such as
    // coin or hunger in its place.
    const char* key;
    // What the exporting table holds, and so what the receiver must hold after the restore.
    std::string sent;
    // What the receiver holds beforehand. It differs from sent, so a key the restore skipped shows
    // up as a mismatch.
    std::string held;
};

// Each value has the form its key needs, because a restore refuses the whole text over one value
// of the wrong form, as coin=many does. Integers, floats, dates, number lists, plain INI and
// Base64 INI are all present. EVENTGETLISTINI_KEY, the parent album, is left out on purpose: it
// travels as the packed cevlist flags, and the tests write it through Save_event_played_dic. A new
// key belongs here with two differing values of its own form.
std::vector<KeyValues> EveryKey() {
    return {
        {S::PLAYMODE_KEY, "3", "-9"},
        {S::LANGUAGE_KEY, "3", "-9"},
        {S::FONTTYPE_KEY, "3", "-9"},
        {S::VOLUME_KEY, "3", "-9"},
        {S::GRAPHICQUALITY_KEY, "3", "-9"},
        {S::NOTIFICATION_ENABLE_KEY, "3", "-9"},
        {S::CAMERA_MODE_KEY, "3", "-9"},
        {S::TUTORIAL_PROGRESS_KEY, "3", "-9"},
        {S::VERSION_SAVE_KEY, "sent VERSION_SAVE", "held VERSION_SAVE"},
        {S::EULA_TOS_DATE_KEY, "sent EULA_TOS_DATE", "held EULA_TOS_DATE"},
        {S::FUREAI_TUTO_DONE_KEY, "3", "-9"},
        {S::TUTORIAL_ADV_CAFE_STATUS_KEY, "3", "-9"},
        {S::KOHAMU_EVENT_STATUS_KEY, "3", "-9"},
        {S::CAGENAME_KEY, "sent CAGENAME", "held CAGENAME"},
        {S::EXTRA_CAGE_NAME_KEY, "sent EXTRA_CAGE_NAME", "held EXTRA_CAGE_NAME"},
        {S::animalType_KEY, "JUNGARIAN", "HAMSTER"},
        {S::NAME_KEY, "sent NAME", "held NAME"},
        {S::SEX_KEY, "3", "-9"},
        {S::UUID_KEY, "sent UUID", "held UUID"},
        {S::DATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::FIRST_HAMSTER_DATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::PARENT_MALE_KEY, "sent PARENT_MALE", "held PARENT_MALE"},
        {S::PARENT_FEMALE_KEY, "sent PARENT_FEMALE", "held PARENT_FEMALE"},
        {S::HAMTYPE_KEY, "3", "-9"},
        {S::HAMSKIN_KEY, "sent HAMSKIN", "held HAMSKIN"},
        {S::COIN_KEY, "3", "-9"},
        {S::TICKET_KEY, "3", "-9"},
        {S::NUMOFPELLET_KEY, "3", "-9"},
        {S::NUMOFNORMALWATER_KEY, "3", "-9"},
        {S::CLOSENESS_KEY, "3", "-9"},
        {S::CLOSENESS_BEST_KEY, "3", "-9"},
        {S::CLOSENESSLEVEL_KEY, "3", "-9"},
        {S::HUNGER_KEY, "1.5", "0.25"},
        {S::THIRSTY_KEY, "1.5", "0.25"},
        {S::FOOD_KEY, "3", "-9"},
        {S::FOODTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::WATER_KEY, "3", "-9"},
        {S::WATERTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::SWEETS_KEY, "3", "-9"},
        {S::SWEETSTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::MEDICINE_KEY, "3", "-9"},
        {S::MEDICINETS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::FOOD_STRESS_INDEX_KEY, "3", "-9"},
        {S::WATER_STRESS_INDEX_KEY, "3", "-9"},
        {S::DIRTY_STRESS_INDEX_KEY, "3", "-9"},
        {S::TOILETSINNUM_KEY, "3", "-9"},
        {S::FRIENDSHIPTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::SCREENCAPTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::ENDDAYS_KEY, "3", "-9"},
        {S::ENDTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::MAX_DAYS_KEY, "3", "-9"},
        {S::NUM_RUNAWAY_KEY, "3", "-9"},
        {S::NUMOF_ADULT_CEREMONY_KEY, "3", "-9"},
        {S::NUM_BIRTH_KEY, "3", "-9"},
        {S::CUR_KOHAM_NAME_KEY, "sent CUR_KOHAM_NAME", "held CUR_KOHAM_NAME"},
        {S::CUR_KOHAM_SEX_KEY, "3", "-9"},
        {S::CUR_KOHAM_DATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::CUR_KOHAM_CHILDDATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::CUR_KOHAM_SKIN_KEY, "sent CUR_KOHAM_SKIN", "held CUR_KOHAM_SKIN"},
        {S::LATEST_KOHAM_SKIN_KEY, "sent LATEST_KOHAM_SKIN", "held LATEST_KOHAM_SKIN"},
        {S::CUR_KOHAM_FORM_KEY, "3", "-9"},
        {S::CUR_KOHAM_SPOUS_KEY, "sent CUR_KOHAM_SPOUS", "held CUR_KOHAM_SPOUS"},
        {S::CUR_KOHAM_PARENT_MALE_KEY, "sent CUR_KOHAM_PARENT_MALE", "held CUR_KOHAM_PARENT_MALE"},
        {S::CUR_KOHAM_PARENT_FEMALE_KEY, "sent CUR_KOHAM_PARENT_FEMALE", "held CUR_KOHAM_PARENT_FEMALE"},
        {S::CUR_ADULTCELEMONY_POSTPHONE_KEY, "3", "-9"},
        {S::ADULTCELEMONY_POSTONE_DATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::TOKITOMERU_ADDDAYS_KEY, "3", "-9"},
        {S::GAMETIMEINITDATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::GAMETIMETIMEZONE_KEY, "1.5", "0.25"},
        {S::LATESTTIMESTAMP_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::LATEST_GAMESTART_W_PRESENT_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::CALCMANPUKUTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::TOILETSINPOS_KEY, "1,2", "7"},
        {S::LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY, "3", "-9"},
        {S::EVENTGETLISTINI_CHILD_KEY, B64("[r]\nkind=sent"), B64("[r]\nkind=held")},
        {S::EVENTGETLISTINI_FAMILY_KEY, B64("[r]\nkind=sent"), B64("[r]\nkind=held")},
        {S::PPLIST_0_KEY, B64("[r]\nkind=sent"), B64("[r]\nkind=held")},
        {S::PPLIST_1_KEY, B64("[r]\nkind=sent"), B64("[r]\nkind=held")},
        {S::SUBCALGEDATA_KEY, B64("[r]\nkind=sent"), B64("[r]\nkind=held")},
        {S::SUBCAGE_ITEMMAX_KEY, "3", "-9"},
        {S::MISSIONDATA_KEY, "[m1]\nstate=1\ncount=2", "[m9]\nstate=0"},
        {S::FRIEND_LIST_KEY, "[f1]\ninfo=[[@_@_@]]\nline one\nline two\n[[@_@_@]]", "[f2]\ninfo=none"},
        {S::SOLDOUTGOODS_KEY, "sent SOLDOUTGOODS", "held SOLDOUTGOODS"},
        {S::REWARDADTS_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::ADVERTIZEMENTLIMIT_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::ANIVERSARY_ONE_YEAR_KEY, "3", "-9"},
        {S::V503APOLOGIZE_KEY, "3", "-9"},
        {S::R501_SKINRESTORE_KEY, "3", "-9"},
        {S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::CLOUDSAVE_TOTALDAYS_KEY, "86400", "1"},
        {S::CLOUDSAVE_KOHAMDAYS_KEY, "86400", "1"},
        {S::PETHOTEL_DATE_KEY, "2026-01-02 03:04:05", "2020-05-06 07:08:09"},
        {S::PETHOTEL_ID_KEY, "sent PETHOTEL_ID", "held PETHOTEL_ID"},
        {S::PETHOTEL_PWD_KEY, "sent PETHOTEL_PWD", "held PETHOTEL_PWD"},
    };
}

// Starts each test with an empty key table and gathers the engine's error lines, so a test can
// check both what a call changed and what it reported. The table and CUR_SAVEVAL are static state
// of PlayerPrefsUtil that outlives a single test, which is why they are cleared here by hand.
class ShortDataTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        P::ResetTable();
        P::CUR_SAVEVAL.reset();
        // Only error lines are kept, so messages of other levels can't upset the checks for an
        // empty m_errors. The callback captures this, hence the id kept for TearDown.
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    void TearDown() override {
        // Unsubscribing comes first, while the engine is still there and before the fixture that
        // the callback points to goes away.
        engine().log().Unsubscribe(m_sub);
        P::ResetTable();
        TestWorld::TearDown();
    }

    // Fills the table with one side of EveryKey: the sender's values for true, the receiver's for
    // false. Everything goes in as a string, numbers too, so GetString can compare it later
    // without conversion.
    void HoldEveryKey(bool sent) {
        for (const KeyValues& k : EveryKey()) P::SetString(k.key, sent ? k.sent : k.held);
    }
    // Looks for a part of a line, since the reports carry more text around the key or name a test
    // cares about.
    bool ErrorContains(const std::string& part) const {
        for (const auto& e : m_errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // The save file as it is on disk at this moment. A file that can't be opened gives an empty
    // string, so a test comparing two reads should have saved once before the first.
    std::string FileBytes() const {
        std::ifstream in(m_dataDir + "/KIVORAL.dat", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::vector<std::string> m_errors;
    int m_sub = 0;
};

}  // namespace

// The packed form is lowest number, highest number, then bytes with two bits per event counted
// from the lowest, low bits first: p is the lower bit of a pair and v the upper. For 1,3,11 the
// byte is binary 001011: event 1 has 11 (both), event 2 has 10 (v alone), event 3 has 00.
TEST_F(ShortDataTest, AlbumFlagsPackTwoBitsPerEventNumber) {
    struct Case {
        std::string what;
        EventPlayedDic dic;
        std::string packed;
        // Kept apart from dic because packing loses one distinction: a number missing between the
        // lowest and the highest comes back as an entry with neither flag.
        EventPlayedDic unpacked;
    };
    // With no events the two bounds stay at their starting values, the largest and the smallest
    // int, and no byte follows the last comma. In the gap case, 33 is 1 for event 5 (p) plus 32
    // for event 7 (v), with event 6 left at 00. Numbers 1 to 10 need 20 bits and so three bytes: 2
    // is v of event 1, 0 covers events 5 to 8, and 12 is both flags of event 10.
    const std::vector<Case> cases = {
        {"three events",
         {{"e_wash_01", {true, true}}, {"e_stretch_01", {true, false}}, {"e_dig_01", {false, false}}},
         "1,3,11",
         {{"e_wash_01", {true, true}}, {"e_stretch_01", {true, false}}, {"e_dig_01", {false, false}}}},
        {"no events", {}, "2147483647,-2147483648,", {}},
        {"a gap at 6",
         {{"e_sunflower_01", {false, true}}, {"e_jungarian_01", {true, false}}},
         "5,7,33",
         {{"e_sunflower_01", {false, true}}, {"e_golden_01", {false, false}}, {"e_jungarian_01", {true, false}}}},
        {"past one byte",
         {{"e_wash_01", {true, false}}, {"e_dance_01", {true, true}}},
         "1,10,2,0,12",
         {{"e_wash_01", {true, false}}, {"e_stretch_01", {}}, {"e_dig_01", {}}, {"e_spin_01", {}},
          {"e_sunflower_01", {}}, {"e_golden_01", {}}, {"e_jungarian_01", {}}, {"e_hat_01", {}},
          {"e_sleep_01", {}}, {"e_dance_01", {true, true}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::Compress_eventdic(c.dic), c.packed) << c.what;
        const auto back = P::Decompress_eventdic(c.packed);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.unpacked) << c.what;
    }
    // Checked before the next call, which reports an error on purpose.
    EXPECT_TRUE(m_errors.empty());
    // An unknown motion is reported and left out, and it doesn't widen the range: event 3 alone
    // gives bounds 3 and 3 and the byte 3 for both flags.
    EXPECT_EQ(P::Compress_eventdic({{"no_such_motion", {true, true}}, {"e_dig_01", {true, true}}}), "3,3,3");
    EXPECT_TRUE(ErrorContains("Cannot find key in event_list_info.ini/ motionname = no_such_motion"));
}

// Rebuilds the expected result from the range of numbers rather than comparing with the input,
// since gaps come back as entries the input never had.
TEST_F(ShortDataTest, RandomAlbumsRoundTripWithGapsReadAsNeitherFlag) {
    // The fixed seed makes each run draw the same albums, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 random(20261227u);
    for (int round = 0; round < 200; ++round) {
        EventPlayedDic dic;
        for (const std::string& m : kMotions)
            if (random() % 2) dic[m] = {random() % 2 == 1, random() % 2 == 1};
        const auto back = P::Decompress_eventdic(P::Compress_eventdic(dic));
        ASSERT_TRUE(back) << round;
        // Starting values just outside 1 to 10. An album with no entries leaves them so, and then
        // each number counts as below low and must be absent after unpacking.
        int low = 11, high = 0;
        for (int n = 1; n <= 10; ++n) {
            // Being present is what counts, not the flags: an entry with neither flag still widens
            // the range.
            if (!dic.contains(kMotions[n - 1])) continue;
            low = std::min(low, n);
            high = std::max(high, n);
        }
        for (int n = 1; n <= 10; ++n) {
            const std::string& m = kMotions[n - 1];
            // Outside the range nothing was packed, so no entry may appear, not even one with both
            // flags false.
            if (n < low || n > high) {
                EXPECT_FALSE(back->contains(m)) << round << " " << m;
            } else {
                ASSERT_TRUE(back->contains(m)) << round << " " << m;
                // A default item has neither flag set, which is what a gap unpacks to.
                const LogicUtil::EventPlayedItem expected = dic.contains(m) ? dic.at(m) : LogicUtil::EventPlayedItem{};
                EXPECT_EQ(back->at(m), expected) << round << " " << m;
            }
        }
    }
}

TEST_F(ShortDataTest, PackedFlagsThatDoNotUnpack) {
    // Refused are missing or non-numeric fields, bytes outside 0 to 255, bounds that don't fit an
    // int, too few bytes for the range, and empty fields among the bytes. The text 1,3, has bounds
    // for three events but no byte for them. The bounds -2147483648 and 2147483647 span 2^32
    // numbers, more than an int can count, and are refused with or without bytes.
    const std::vector<std::string> refused = {
        "",  "1", "1,3,x", "x,3,11", "1,y,11", "1,3", "1,3,", "1,1,256", "1,1,-1", "1,2,1 1",
        "-2147483648,2147483647,1", "-2147483648,2147483647,", "1,3,11,", "2147483648,1,", "1,3,,11",
    };
    for (const std::string& text : refused) EXPECT_FALSE(P::Decompress_eventdic(text)) << text;
    // A highest number below the lowest means an empty album, so 3,1, unpacks to nothing, just as
    // the int limits written for an empty album do.
    const struct {
        std::string text;
        EventPlayedDic dic;
    } accepted[] = {
        {"3,1,", {}},
        {"1,1,3", {{"e_wash_01", {true, true}}}},
        {"1,1,2,0", {{"e_wash_01", {true, false}}}},  // v alone; a spare byte is harmless
    };
    for (const auto& c : accepted) {
        const auto dic = P::Decompress_eventdic(c.text);
        ASSERT_TRUE(dic) << c.text;
        EXPECT_EQ(*dic, c.dic) << c.text;
    }
    // A number the event list lacks is reported and skipped.
    const auto dic = P::Decompress_eventdic("10,11,15");
    ASSERT_TRUE(dic);
    // 15 sets both flags for events 10 and 11. Event 11 has no motion name, so event 10 alone
    // arrives, and the text as a whole is still accepted.
    EXPECT_EQ(*dic, (EventPlayedDic{{"e_dance_01", {true, true}}}));
    EXPECT_TRUE(ErrorContains("Cannot find key in event_list_info.ini/ shortname = 11"));
}

// The flags pack to 1,3,7: 3 for both flags of event 1, plus 4 for p of event 2, and nothing for
// event 3.
TEST_F(ShortDataTest, TheExportNamesEveryKeyShortlyAndEndsWithTheFlags) {
    HoldEveryKey(true);
    LogicUtil::Save_event_played_dic({{"e_wash_01", {true, true}}, {"e_stretch_01", {false, true}}, {"e_dig_01", {}}},
                                     AlbumType::Parent, false);
    // Counted after the table is filled, so the difference below belongs to the export alone.
    const int saves = P::saveCount();
    const std::string text = P::Create_shortdata();
    // Creating the export also saves the game, exactly once.
    EXPECT_EQ(P::saveCount(), saves + 1);
    EXPECT_FALSE(ErrorContains("Cannot find key in savekey.ini/ key = ")) << text;
    EXPECT_EQ(text.find(S::EVENTGETLISTINI_KEY), std::string::npos);
    // The newline in front matters: without it the search would match the tail of cevlist=.
    EXPECT_EQ(text.find("\nevlist="), std::string::npos);
    const std::string last = "\ncevlist=1,3,7";
    // Must be an ASSERT: with a shorter text the size subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // The first match is the one in the last line, so the name occurs just once. The 1 steps over
    // the newline that begins last.
    EXPECT_EQ(text.find("cevlist="), text.size() - last.size() + 1);
    // Multi-line records are written as blocks that read back whole.
    EXPECT_NE(text.find("mission=@@@\n[m1]\nstate=1\ncount=2\n@@@\n"), std::string::npos) << text;
    const auto ini = IniUtil::CreateHashtable(text);
    ASSERT_TRUE(ini);
    // This value has marker lines of its own, which must come back as part of the value and not
    // end the block early.
    EXPECT_EQ(IniUtil::GetValueFromHashtable("friends", *ini), "[f1]\ninfo=[[@_@_@]]\nline one\nline two\n[[@_@_@]]");
    EXPECT_EQ(IniUtil::GetValueFromHashtable("coin", *ini), "3");
}

// Follows two odd entries through export and restore: a key that savekey.ini doesn't name, and a
// value that is empty.
TEST_F(ShortDataTest, KeysWithoutShortNamesAndEmptyValues) {
    P::SetString(S::COIN_KEY, "5");
    P::SetString(S::NAME_KEY, "");
    P::SetString("{00000000-1111-2222-3333-444444444444}", "from another version");
    const std::string text = P::Create_shortdata();
    EXPECT_TRUE(ErrorContains("Cannot find key in savekey.ini/ key = {00000000-1111-2222-3333-444444444444}"));
    // An unnamed key costs only its own entry; the export goes on with the others.
    EXPECT_EQ(text.find("from another version"), std::string::npos);
    EXPECT_NE(text.find("name=\n"), std::string::npos) << text;
    // The empty value reads as no entry: the receiver keeps its own.
    P::SetString(S::NAME_KEY, "Hamu");
    P::SetString(S::COIN_KEY, "1");
    // The text still has the line with the empty name in it, and that line neither fails the
    // restore nor clears Hamu. The coins go from 1 to 5, which proves the rest was applied.
    EXPECT_TRUE(P::Restore_shortdata(text));
    EXPECT_EQ(P::GetString(S::NAME_KEY), "Hamu");
    EXPECT_EQ(P::GetString(S::COIN_KEY), "5");
    // No table: the flags line alone.
    P::ResetTable();
    // The same bounds as for an empty album, and no newline in front, since the flags are the
    // first line here.
    EXPECT_EQ(P::Create_shortdata(), "cevlist=2147483647,-2147483648,");
}

// Sender and receiver share one static table, so the test plays both in turn: fill, export, reset,
// fill with other values, restore.
TEST_F(ShortDataTest, ARoundTripGivesEveryValueBack) {
    HoldEveryKey(true);
    // Numbers 1 to 3 without a gap, so the album can come back equal to what was sent; a gap would
    // add an entry. They pack to 1,3,30: 2 for v of event 1, 12 for both flags of event 2, 16 for
    // p of event 3.
    const EventPlayedDic flags = {{"e_wash_01", {true, false}}, {"e_stretch_01", {true, true}}, {"e_dig_01", {false, true}}};
    LogicUtil::Save_event_played_dic(flags, AlbumType::Parent, false);
    const std::string text = P::Create_shortdata();

    P::ResetTable();
    // Needed for more than contrast: a restore refuses a name whose key the receiving table has
    // never held.
    HoldEveryKey(false);
    // One entry without flags, so the three expected at the end can only have come from the text.
    LogicUtil::Save_event_played_dic({{"e_wash_01", {}}}, AlbumType::Parent, false);
    const int saves = P::saveCount();
    ASSERT_TRUE(P::Restore_shortdata(text)) << text;
    // One save for the whole restore, not one for each key.
    EXPECT_EQ(P::saveCount(), saves + 1);
    for (const KeyValues& k : EveryKey()) EXPECT_EQ(P::GetString(k.key), k.sent) << k.key;
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Parent), flags);
    EXPECT_TRUE(m_errors.empty()) << (m_errors.empty() ? "" : m_errors.front());
}

// Several texts put a good coin=1 before the bad line. If values were applied while reading, the
// coins would drop from 10 to 1 before the refusal, and the table comparison would catch it.
TEST_F(ShortDataTest, RefusedTextsChangeNothing) {
    struct Case {
        std::string what;
        std::string text;
        std::string error;  // part of the error line, or empty for none in particular
    };
    // 2147483648 is one more than the largest int. Flags 1,10,255 promise ten events, which need
    // 20 bits, but bring 8. A repeated name is refused at both levels, in the text itself and
    // inside an INI value, whether that is plain or in Base64.
    const std::vector<Case> cases = {
        {"empty text", "", "{6E25CDA8-1310-418B-B1BE-10F4378AACEC}"},
        {"a name twice", "coin=1\ncoin=2", ""},
        {"a short name savekey.ini lacks", "coin=1\nnosuch=1", "Cannot find shortkey in savekey.ini/ key = nosuch"},
        {"a name the receiver never wrote", "coin=1\nticket=5", "Unexpected {3CFD89D1-5EDD-4D0C-9621-50C9B0B6FA72}"},
        {"an integer that is a word", "coin=many", "coin"},
        {"an integer past 32 bits", "coin=2147483648", "coin"},
        {"a date that is none", "date=yesterday", "date"},
        {"a float that is none", "hunger=full", "hunger"},
        {"a list with a word", "toiletpos=1,a", "toiletpos"},
        {"INI text with a name twice", "mission=@@@\na=1\na=2\n@@@", "mission"},
        {"Base64 that is none", "pplist0=***", "pplist0"},
        {"Base64 of unreadable INI", "subcage=" + B64("a=1\na=2"), "subcage"},
        {"a category", "coin=1\n[cat]\nx=1", "cat"},
        {"flags with a word", "coin=1\ncevlist=1,3,eleven", "cevlist"},
        {"flags with too few bytes", "cevlist=1,10,255", "cevlist"},
        {"flags with a byte of 256", "cevlist=1,1,256", "cevlist"},
        {"flags over the whole int range", "cevlist=-2147483648,2147483647,255", "cevlist"},
    };
    // The receiver must hold the keys that the cases name, or they would be refused as never
    // written before their own check is reached. The ticket key is left out on purpose, as that
    // very refusal is one of the cases. A new case that uses another key needs an entry here.
    P::SetString(S::COIN_KEY, "10");
    P::SetString(S::DATE_KEY, "2026-01-02 03:04:05");
    P::SetString(S::HUNGER_KEY, "50");
    P::SetString(S::TOILETSINPOS_KEY, "1,2");
    P::SetString(S::MISSIONDATA_KEY, "[m]\na=1");
    P::SetString(S::PPLIST_0_KEY, B64("[r]\na=1"));
    P::SetString(S::SUBCALGEDATA_KEY, B64("[r]\na=1"));
    LogicUtil::Save_event_played_dic({{"e_wash_01", {true, true}}}, AlbumType::Parent, false);
    // Puts the table on disk, so the bytes read next are a real save to compare with.
    P::Save();
    const auto table = P::table();
    const std::string stored = FileBytes();
    const int saves = P::saveCount();
    for (const Case& c : cases) {
        // Lines from an earlier case could otherwise satisfy the check for this one.
        m_errors.clear();
        EXPECT_FALSE(P::Restore_shortdata(c.text)) << c.what;
        EXPECT_EQ(P::table(), table) << c.what;
        EXPECT_EQ(FileBytes(), stored) << c.what;
        // Catches a save that wrote the same bytes again, which the file comparison can't see.
        EXPECT_EQ(P::saveCount(), saves) << c.what;
        if (!c.error.empty()) {
            EXPECT_TRUE(ErrorContains(c.error)) << c.what;
        }
    }
}

// The name evlist is passed over instead of refused: the restore succeeds and the coins change
// from 10 to 7, while the album entry stays the same text. Flags for this album come in through
// cevlist, which this text doesn't have.
TEST_F(ShortDataTest, TheParentAlbumsStoredEntryIsNeverTakenFromAShortName) {
    P::SetString(S::COIN_KEY, "10");
    // A different motion from the one in the restored text, so taking over the sent entry would
    // change the stored string.
    const std::string flags = B64("[e_wash_01]\np=True\nv=True");
    P::SetString(S::EVENTGETLISTINI_KEY, flags);
    ASSERT_TRUE(P::Restore_shortdata("coin=7\nevlist=" + B64("[e_dig_01]\np=True\nv=True")));
    EXPECT_EQ(P::GetString(S::COIN_KEY), "7");
    EXPECT_EQ(P::GetString(S::EVENTGETLISTINI_KEY), flags);
}

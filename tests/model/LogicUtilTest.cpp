/*
 * Checks the one-line, comma-separated friend record: Make_friend_info writes an item as text and
 * Parse_friend_info turns the text back into an optional item. The tests start from the filled
 * item of Friend() or from hand-written text, then compare the text, the packed dates and the
 * fields read back. Between them they fix the field order, the packed date form, and what remains
 * when the text is short, damaged or empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/LogicUtil.h"
#include "util/CsvUtil.h"

namespace {

// Gives each field set here a value other than the blank item's, so a field lost in writing or
// reading shows up. Tests change their own copy.
FriendList::Item Friend() {
    FriendList::Item f;
    f.type = HAMSTERTYPE::KINKUMA;
    f.sex = Sex::FEMALE;
    f.date = DateTime(2024, 3, 2, 9, 0, 0, DateTimeKind::Utc);
    f.registdate = DateTime(2024, 4, 1, 10, 30, 0, DateTimeKind::Utc);
    f.locked = true;
    f.skin = "sp_t0003";
    f.name = "Mugi";
    return f;
}

// The packed date field of a record text.
long long PackedField(const std::string& record, int index) { return std::stoll(CsvUtil::Get(record, index).value()); }

}  // namespace

TEST(LogicUtilFriendInfo, WritesTheSevenFieldsInOrder) {
    const FriendList::Item f = Friend();
    // The enums go out as numbers (KINKUMA as 3, FEMALE as 2) and the lock as 1.
    EXPECT_EQ(LogicUtil::Make_friend_info(f), "3,2," + std::to_string(f.date.ToBinary()) + "," +
                                                  std::to_string(f.registdate.ToBinary()) + ",1,sp_t0003,Mugi");
    // A default item still fills all seven fields: empty skin and name become "none", and an unset
    // date packs to 0.
    FriendList::Item blank;
    EXPECT_EQ(LogicUtil::Make_friend_info(blank), "0,0,0,0,0,none,none");
}

TEST(LogicUtilFriendInfo, RoundTripKeepsEveryFieldAndTheDateKinds) {
    FriendList::Item f = Friend();
    f.date = DateTime(2023, 12, 24, 18, 5, 9, DateTimeKind::Local);
    f.registdate = DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Unspecified);
    const std::string text = LogicUtil::Make_friend_info(f);
    const auto back = LogicUtil::Parse_friend_info(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, f);
    // The kinds are checked by themselves, so the test does not depend on item equality comparing
    // them.
    EXPECT_EQ(back->date.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->registdate.Kind(), DateTimeKind::Unspecified);
}

// Both dates hold the same clock reading, so the test can tell the kind marks apart without
// different times getting in the way.
TEST(LogicUtilFriendInfo, PackedDatesMarkUtcWithBit62AndLocalWithBit63) {
    FriendList::Item f = Friend();
    f.date = DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    f.registdate = DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind::Local);
    const std::string text = LogicUtil::Make_friend_info(f);
    // The casts matter: with bit 63 set the local value is negative as a long long, and shifting
    // it right would drag the sign along. Unsigned, the shift by 62 leaves just the two mark bits.
    const auto utc = static_cast<uint64_t>(PackedField(text, 2));
    const auto local = static_cast<uint64_t>(PackedField(text, 3));
    EXPECT_EQ(utc >> 62, 1u);  // bit 62 only
    EXPECT_EQ(utc & ((1ull << 62) - 1), static_cast<uint64_t>(f.date.Ticks()));
    // 2 is binary 10: bit 63 set, bit 62 clear. The low bits are not compared here; the round trip
    // below covers the local time.
    EXPECT_EQ(local >> 62, 2u);  // bit 63 only
    const auto back = LogicUtil::Parse_friend_info(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back->registdate.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->registdate, f.registdate);
}

// Fields are taken from left to right. The first bad number ends the reading: earlier fields stay,
// later ones keep their defaults even if they are readable. In "9,1,nodate,..." the 9 and 1
// survive, but the valid second date is dropped.
TEST(LogicUtilFriendInfo, ReadingStopsAtTheFirstUnreadableNumber) {
    const long long d = DateTime(2024, 1, 1, DateTimeKind::Utc).ToBinary();
    const std::string ds = std::to_string(d);
    struct Case {
        std::string text;
        int type, sex;
        long long date, registdate;
        bool locked;
        std::string skin, name;
    };
    const Case cases[] = {
        {"5", 5, 0, 0, 0, false, "", ""},
        {"5,x,1,1,1,s,n", 5, 0, 0, 0, false, "", ""},
        {"9,1,nodate," + ds + ",1,s,n", 9, 1, 0, 0, false, "", ""},
        {"9,1," + ds + ",,1,s,n", 9, 1, d, 0, false, "", ""},
        // A packed value whose ticks lie beyond the last date does not read either.
        {"9,1," + ds + ",4611686018427387903,1,s,n", 9, 1, d, 0, false, "", ""},
        {"9,1," + ds + "," + ds, 9, 1, d, d, false, "", ""},
        {"9,1," + ds + "," + ds + ",yes,none,none", 9, 1, d, d, false, "", ""},
        {"8,2," + ds + "," + ds + ",1,sp_t0001,Azuki", 8, 2, d, d, true, "sp_t0001", "Azuki"},
        {"x,1," + ds + "," + ds + ",1,s,n", 0, 0, 0, 0, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto f = LogicUtil::Parse_friend_info(c.text);
        // Even text whose first field is unreadable gives an item, with all its fields at their
        // defaults.
        ASSERT_TRUE(f) << c.text;
        EXPECT_EQ(static_cast<int>(f->type), c.type) << c.text;
        EXPECT_EQ(static_cast<int>(f->sex), c.sex) << c.text;
        // Comparing packed values checks ticks and kind together; 0 is the unset date.
        EXPECT_EQ(f->date.ToBinary(), c.date) << c.text;
        EXPECT_EQ(f->registdate.ToBinary(), c.registdate) << c.text;
        EXPECT_EQ(f->locked, c.locked) << c.text;
        EXPECT_EQ(f->skin, c.skin) << c.text;
        EXPECT_EQ(f->name, c.name) << c.text;
    }
}

TEST(LogicUtilFriendInfo, EmptyTextGivesNone) { EXPECT_FALSE(LogicUtil::Parse_friend_info("")); }

// The writer keeps the whole name; the reader ends it at the next comma.
TEST(LogicUtilFriendInfo, NoneReadsAsEmptyAndTheNameEndsAtAComma) {
    FriendList::Item f = Friend();
    // An empty skin is written as "none" and must come back empty, not as the word.
    f.skin.clear();
    f.name = "Mugi, the second";
    const std::string text = LogicUtil::Make_friend_info(f);
    EXPECT_NE(text.find(",none,Mugi, the second"), std::string::npos) << text;
    const auto back = LogicUtil::Parse_friend_info(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->skin, "");
    EXPECT_EQ(back->name, "Mugi");
}

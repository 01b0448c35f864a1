/*
 * Checks the mission list from achievement to payout: registering tasks and purchases, building
 * display lists, receiving rewards, the change of day, the "new" marks and the saved text. Records
 * live in m_itemlist; display lists hold copies whose itemlist_index leads back to the record, and
 * receiving or looking at a copy acts on the record through it. Rewards go to the PP that
 * PP::current points to, and the text passes through SettingsSaves. Time comes from an overridden
 * clock, which the tests move by hand when the order of events matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/GameTime.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/AchievedRecord.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"
#include "util/TimeSpan.h"

using GAD::ITID;

// A golden hamster's record, the key store and the engine's log on a fixed clock (game-local
// time is universal time here, so midnight is 00:00 UTC).
class MissionTest : public TestWorld {
protected:
    // The base set-up runs first, because the log subscribed to at the end belongs to its engine.
    // PP::current has to point at m_pp before a test registers anything, since a record takes its
    // animal type from there.
    void SetUp() override {
        TestWorld::SetUp();
        DateTime::SetNowOverride(kNow);
        PP::current = &m_pp;
        m_pp.set_animal_type(AnimalType::HAMSTER);
        GameTime::set_timezone(TimeSpan::Zero());
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType) { m_log.push_back(m); });
    }
    // Undoes the process-wide state in front of the base tear-down. PP::current must not outlive
    // m_pp, which dies with the fixture, and a clock or preference table left behind would leak
    // into the next test.
    void TearDown() override {
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // Matches whole lines only. Tests use it both ways: an error line must be present, an ordinary
    // line absent.
    bool Logged(const std::string& line) const {
        for (const std::string& m : m_log)
            if (m == line) return true;
        return false;
    }
    // An achieved record, as the stroking session or a loaded save would hold it.
    static Mission::Item Achieved(ITID id, AnimalType type, int closeness, int coin = 0, int ticket = 0,
                                  DateTime when = kNow) {
        // The record comes back unreceived; a test that needs a paid one sets received itself.
        return AchievedRecord(id, type, closeness, coin, ticket, when);
    }
    // Registers in the given order, so on an empty list the position of an id in ids is also its
    // record index.
    void AchieveDaily(const std::vector<ITID>& ids) {
        for (ITID id : ids) m_mission.Register(id);
    }

    // Static, because a default argument such as the one in Achieved cannot name a non-static
    // member. At 10:00, going back 3 hours stays within the day, while going back 11 hours lands
    // on the day before.
    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP m_pp;
    Mission m_mission;
    std::vector<std::string> m_log;
};

TEST_F(MissionTest, DayTasksAreTheIdsEndingInD) {
    for (ITID id : {ITID::item_mission_all_d, ITID::item_mission_fw_d, ITID::item_mission_play_d})
        EXPECT_TRUE(Mission::Is_DayEvent(id)) << static_cast<int>(id);
    // The other side of the rule: none, tasks without the ending, an item that is no task and a
    // bare number cast to the enum.
    for (ITID id : {ITID::none, ITID::item_mission_syashin, ITID::item_mission_fureai, ITID::item_pellet,
                    static_cast<ITID>(3)})
        EXPECT_FALSE(Mission::Is_DayEvent(id)) << static_cast<int>(id);
}

TEST_F(MissionTest, RegisteringATaskRecordsItsRewardNowAndSaves) {
    // Counted beforehand, so the check below sees just the single save made by Register.
    const int saves = PlayerPrefsUtil::saveCount();
    m_mission.Register(ITID::item_mission_fw_d);
    ASSERT_EQ(m_mission.Size(), 1);
    const Mission::Item& r = m_mission.m_itemlist[0];
    EXPECT_EQ(r.timestamp, kNow);
    EXPECT_EQ(r.animaltype, AnimalType::HAMSTER);
    EXPECT_EQ(r.closeness, 100);
    EXPECT_EQ(r.coin, 50);
    EXPECT_EQ(r.ticket, 0);
    // MinValue in received means the reward is still waiting.
    EXPECT_EQ(r.received, DateTime::MinValue());
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    EXPECT_NE(SettingsSaves::MISSIONDATA().value_or("").find("mission_item=item_mission_fw_d"), std::string::npos);
    EXPECT_EQ(m_mission.Find_dailyMissionItem(ITID::item_mission_fw_d), 0);
    EXPECT_TRUE(m_mission.Is_archived_mission(ITID::item_mission_fw_d));
}

TEST_F(MissionTest, ASecondDailyRegistrationIsKeptOnceWithASilentLine) {
    m_mission.Register(ITID::item_mission_fw_d);
    // Taken after the first registration: the refused second one must not save either.
    const int saves = PlayerPrefsUtil::saveCount();
    m_mission.Register(ITID::item_mission_fw_d);
    EXPECT_EQ(m_mission.Size(), 1);
    // The refusal is an ordinary line: it never reaches the engine's log.
    EXPECT_FALSE(Logged("すでに登録ずみitem_mission_fw_d"));
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);

    // Repeatable tasks are recorded every time.
    m_mission.Register(ITID::item_mission_clean);
    m_mission.Register(ITID::item_mission_clean);
    EXPECT_EQ(m_mission.Size(), 3);
    // The daily lookup gives -1 although two records of this task exist, because it answers for
    // daily tasks only.
    EXPECT_EQ(m_mission.Find_dailyMissionItem(ITID::item_mission_clean), -1);
}

TEST_F(MissionTest, PreparedRecordsWithoutTimeOrRepeatingADailyTaskAreIgnored) {
    // A freshly created item has MinValue as its timestamp, meaning not achieved, so this overload
    // of Register turns it away.
    m_mission.Register(Mission::create_initial_item(ITID::item_mission_fureai));  // no timestamp
    EXPECT_EQ(m_mission.Size(), 0);

    m_mission.Register(Achieved(ITID::item_mission_fureai, AnimalType::HAMSTER, 80, 20));
    m_mission.Register(Achieved(ITID::item_mission_relation_01_d, AnimalType::HAMSTER, 100, 50));
    m_mission.Register(Achieved(ITID::item_mission_relation_01_d, AnimalType::HAMSTER, 100, 50));
    EXPECT_EQ(m_mission.Size(), 2);
    EXPECT_FALSE(Logged("{EF5BC6EC-8E3E-43C6-A43B-4479F08D1602} ２重登録"));  // an ordinary, silent line
    // The prepared reward is kept as given. The same id registered through Register_buy gets a
    // closeness of 50, so 80 cannot have come from a lookup by id.
    EXPECT_EQ(m_mission.m_itemlist[0].closeness, 80);
}

TEST_F(MissionTest, PurchasesEarnNoCoinsAndMedicinesCountAsReceived) {
    struct Case {
        ITID id;
        int closeness;
        // When true, received is stamped with the purchase time, so a later "receive all" has
        // nothing left to pay for the record.
        bool receivedAtOnce;
    };
    const Case cases[] = {
        {ITID::item_cage_sand, 0, true},       // nothing to receive
        {ITID::item_natural, 70, false},       // the food's closeness waits to be received
        {ITID::item_genki, 1200, true},        // the medicine gave its closeness already
        {ITID::item_timestop03, 0, true},
        {ITID::item_mission_fureai, 50, false},  // a task bought is a purchase too: no coins
    };
    for (const Case& c : cases) {
        m_mission.Register_buy(c.id);
        // The purchases pile up in one list, so the record of this pass is the last one.
        const Mission::Item& r = m_mission.m_itemlist.back();
        SCOPED_TRACE(static_cast<int>(c.id));
        EXPECT_EQ(r.mission_item, c.id);
        EXPECT_EQ(r.coin, 0);
        EXPECT_EQ(r.closeness, c.closeness);
        EXPECT_EQ(r.received, c.receivedAtOnce ? kNow : DateTime::MinValue());
    }
}

TEST_F(MissionTest, TheAllDailyRecordIsAddedOnceAllFiveAreAchieved) {
    AchieveDaily({ITID::item_mission_fw_d, ITID::item_mission_relation_01_d, ITID::item_mission_capture_ar_d,
                  ITID::item_mission_relation_02_d});
    // Six entries: the all-daily task first, then the five daily tasks. Four are achieved, so the
    // first entry is still a placeholder and building the list adds no record.
    std::vector<Mission::Item> list = m_mission.CreateDaiyTaskList();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].mission_item, ITID::item_mission_all_d);
    EXPECT_EQ(list[0].itemlist_index, -1);
    EXPECT_TRUE(list[0].bDisplayItem);
    EXPECT_EQ(list[0].timestamp, DateTime::MinValue());
    EXPECT_EQ(list[5].mission_item, ITID::item_mission_play_d);  // not achieved: a placeholder
    EXPECT_EQ(list[5].itemlist_index, -1);
    EXPECT_EQ(list[1].itemlist_index, 0);
    EXPECT_EQ(m_mission.Size(), 4);

    m_mission.Register(ITID::item_mission_play_d);
    // Taken after the fifth registration, so the one extra save counted below belongs to
    // CreateDaiyTaskList. That call is not a plain read: it appends the all-daily record and saves
    // it.
    const int saves = PlayerPrefsUtil::saveCount();
    list = m_mission.CreateDaiyTaskList();
    ASSERT_EQ(m_mission.Size(), 6);
    const Mission::Item& all = m_mission.m_itemlist.back();
    EXPECT_EQ(all.mission_item, ITID::item_mission_all_d);
    EXPECT_EQ(all.timestamp, kNow);
    EXPECT_EQ(all.ticket, 1);
    EXPECT_EQ(all.received, DateTime::MinValue());
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    EXPECT_NE(SettingsSaves::MISSIONDATA().value_or("").find("mission_item=item_mission_all_d"), std::string::npos);
    // The five tasks hold indexes 0 to 4, so the added record is number 5, and the returned list
    // already points at it.
    EXPECT_EQ(list[0].itemlist_index, 5);
    EXPECT_TRUE(list[0].bDisplayItem);

    // Building the list again finds the record instead of adding another.
    m_mission.CreateDaiyTaskList();
    EXPECT_EQ(m_mission.Size(), 6);
}

TEST_F(MissionTest, ReceivingTwicePaysOnce) {
    m_pp.set_coin(10);
    m_pp.set_closeness(0);
    m_mission.Register(ITID::item_mission_fw_d);
    Mission::Item shown = m_mission.clone_item_for_display(0);
    EXPECT_TRUE(shown.bDisplayItem);

    // Moves the clock so that the receipt time differs from the achievement time. The call must
    // stamp both the copy and the record; the wallet goes from 10 to 10 + 50 = 60.
    DateTime::SetNowOverride(kNow.AddMinutes(5));
    EXPECT_TRUE(m_mission.Recieved_Mission(shown));
    EXPECT_EQ(m_pp.coin(), 60);
    EXPECT_EQ(m_pp.closeness(), 100);
    EXPECT_EQ(shown.received, kNow.AddMinutes(5));
    EXPECT_EQ(m_mission.m_itemlist[0].received, kNow.AddMinutes(5));

    // Tried first with the copy already stamped, then with a fresh copy of the paid record. Both
    // are refused, so neither an old nor a new display list can pay twice.
    EXPECT_FALSE(m_mission.Recieved_Mission(shown));
    Mission::Item again = m_mission.clone_item_for_display(0);
    EXPECT_FALSE(m_mission.Recieved_Mission(again));
    EXPECT_EQ(m_pp.coin(), 60);
    EXPECT_EQ(m_pp.closeness(), 100);
}

TEST_F(MissionTest, PlaceholdersAndMissingRecordsCannotBeReceived) {
    Mission::Item placeholder = m_mission.clone_item_for_display(3);  // no such record
    EXPECT_EQ(placeholder.itemlist_index, -1);
    EXPECT_FALSE(m_mission.Recieved_Mission(placeholder));
    EXPECT_TRUE(m_log.empty());  // a placeholder is no error

    m_mission.Register(ITID::item_mission_fw_d);
    // This copy keeps index 0 after Clear has removed the record it refers to. Unlike a
    // placeholder with -1, that counts as an error and is logged.
    Mission::Item stale = m_mission.clone_item_for_display(0);
    m_mission.Clear();
    EXPECT_FALSE(m_mission.Recieved_Mission(stale));
    EXPECT_EQ(m_pp.coin(), 0);
    // Without an error dialog the error line lands in the engine's log.
    EXPECT_TRUE(Logged("{B98825BF-8838-474E-8493-BA8D8324C09C} 0"));
}

TEST_F(MissionTest, TicketRewardsReachTheWallet) {
    m_pp.set_ticket(2);
    m_mission.Register(Achieved(ITID::item_mission_all_d, AnimalType::HAMSTER, 0, 0, 1));
    Mission::Item shown = m_mission.clone_item_for_display(0);
    EXPECT_TRUE(m_mission.Recieved_Mission(shown));
    EXPECT_EQ(m_pp.ticket(), 3);
    // True through the received all-daily record alone; none of the five single tasks is in the
    // list.
    EXPECT_TRUE(m_mission.IsCompAndRecvDailyMission());
}

TEST_F(MissionTest, GetAllAndReceivedSumsByAnimalType) {
    m_pp.set_closeness(1000);
    m_pp.set_coin(0);
    m_mission.Register(Achieved(ITID::item_mission_newalbum, AnimalType::HAMSTER, 100, 5));
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::JUNGARIAN, 50, 0, 2));
    // A record without an animal type is summed with the golden hamster: 100 + 30 = 130.
    m_mission.Register(Achieved(ITID::item_mission_syashin, AnimalType::none, 30));
    Mission::Item done = Achieved(ITID::item_mission_ar, AnimalType::HAMSTER, 999, 999);
    // Already received, so its 999 must appear in no sum and it is not among the 3 tasks counted.
    done.received = kNow;
    m_mission.Register(done);

    // Starting at -1 shows that each output is really written, not merely left at zero.
    int h = -1, j = -1, coin = -1, ticket = -1, tasks = -1;
    m_mission.GetAllAndReceived(h, j, coin, ticket, tasks);
    EXPECT_EQ(h, 130);
    EXPECT_EQ(j, 50);
    EXPECT_EQ(coin, 5);
    EXPECT_EQ(ticket, 2);
    EXPECT_EQ(tasks, 3);
    // The golden hamster is live: its 130 go to the record, the djungarian's 50 do not.
    EXPECT_EQ(m_pp.closeness(), 1130);
    EXPECT_EQ(m_pp.coin(), 5);
    EXPECT_EQ(m_pp.ticket(), 2);
    for (const Mission::Item& r : m_mission.m_itemlist) EXPECT_NE(r.received, DateTime::MinValue());

    // The second call finds nothing waiting. It overwrites the old sums with 0 instead of adding
    // to them, and the closeness stays at 1130.
    m_mission.GetAllAndReceived(h, j, coin, ticket, tasks);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(h + j + coin + ticket, 0);
    EXPECT_EQ(m_pp.closeness(), 1130);
}

TEST_F(MissionTest, RewardSumsStopAtTheIntLimits) {
    m_pp.set_closeness(PP::kClosenessMax - 10);
    m_pp.set_coin(5);
    // Two records of INT_MAX would overflow a plain int sum, and INT_MIN plus -5 would do so at
    // the lower end. Each sum has to stop at its limit.
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::HAMSTER, INT_MAX, INT_MAX, INT_MAX));
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::HAMSTER, INT_MAX, INT_MAX, INT_MAX));
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::JUNGARIAN, INT_MIN, 0));
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::JUNGARIAN, -5));

    int h = 0, j = 0, coin = 0, ticket = 0;
    // CalcUnReceived only adds up. The records stay unreceived, which is why GetAllAndReceived can
    // still pay them below.
    m_mission.CalcUnReceived(h, j, coin, ticket);
    EXPECT_EQ(h, INT_MAX);
    EXPECT_EQ(j, INT_MIN);
    EXPECT_EQ(coin, INT_MAX);
    EXPECT_EQ(ticket, INT_MAX);

    int tasks = 0;
    m_mission.GetAllAndReceived(h, j, coin, ticket, tasks);
    EXPECT_EQ(m_pp.closeness(), PP::kClosenessMax);
    // The wallet's stored value stops at the int limit instead of wrapping negative.
    EXPECT_EQ(PlayerPrefsUtil::GetInt(SettingsSaves::COIN_KEY, 0), INT_MAX);
    // The stored number and the one read differ here: the key holds INT_MAX, while coin() answers
    // with the wallet's own maximum.
    EXPECT_EQ(m_pp.coin(), PP::kCoinMax);
}

TEST_F(MissionTest, ThePreviousDaysRewardsArePaidOnceAndCleared) {
    const DateTime yesterday = kNow.AddHours(-11);  // 23:00 the day before
    m_mission.Register(Achieved(ITID::item_mission_fw_d, AnimalType::HAMSTER, 100, 50, 0, yesterday));
    m_mission.Register(Achieved(ITID::item_mission_clean, AnimalType::JUNGARIAN, 50, 0, 0, yesterday));
    Mission::Item paid = Achieved(ITID::item_mission_syashin, AnimalType::HAMSTER, 50, 0, 0, yesterday);
    // A paid record from yesterday: it must not be summed or paid again, yet it has to go when the
    // day is cleared.
    paid.received = yesterday;
    m_mission.Register(paid);
    m_mission.Register(Achieved(ITID::item_mission_relation_01_d, AnimalType::HAMSTER, 100, 50, 0, kNow));

    EXPECT_TRUE(m_mission.HasYesterdayItems());
    EXPECT_TRUE(m_mission.HasUnreceivedItemsYesterday());
    EXPECT_TRUE(m_mission.HasUnreceivedItems());
    int h = 0, j = 0, coin = 0, ticket = 0;
    // The last argument limits the sum to records from before that midnight. Without it today's
    // record would count too, giving 200 closeness and 100 coins instead of 100 and 50.
    m_mission.CalcUnReceived(h, j, coin, ticket, GameTime::GetLocalTodayMidnight_by_GMT());
    EXPECT_EQ(h, 100);
    EXPECT_EQ(j, 50);
    EXPECT_EQ(coin, 50);

    m_pp.set_closeness(0);
    // Pay first, then clear: a record has to be in the list for its reward to be paid. The
    // djungarian's 50 do not reach the golden hamster's record, so closeness ends at 100.
    m_mission.ReceivedAllYesterday();
    m_mission.ClearYesterday();
    EXPECT_EQ(m_pp.coin(), 50);
    EXPECT_EQ(m_pp.closeness(), 100);
    ASSERT_EQ(m_mission.Size(), 1);
    EXPECT_EQ(m_mission.m_itemlist[0].mission_item, ITID::item_mission_relation_01_d);
    EXPECT_FALSE(m_mission.HasYesterdayItems());
    EXPECT_FALSE(m_mission.HasUnreceivedItemsYesterday());
    EXPECT_TRUE(m_mission.HasUnreceivedItems());  // today's record waits for the window

    // The first-play task is a daily one, so the second call adds nothing: today's earlier record
    // plus this one makes 2.
    m_mission.Register_1stPlay_Today();
    m_mission.Register_1stPlay_Today();
    EXPECT_EQ(m_mission.Size(), 2);
    EXPECT_TRUE(m_mission.Is_archived_mission(ITID::item_mission_play_d));
}

// An item is new when its timestamp or its received time is later than userchecked. MinValue is
// the earliest date, so a time that was never set cannot make an item new, and an item never
// checked is new as soon as either time is set.
TEST_F(MissionTest, NewMarksFollowAchievementReceiptAndChecks) {
    const DateTime t0 = kNow.AddHours(-3), t1 = kNow.AddHours(-2), t2 = kNow.AddHours(-1);
    const DateTime none = DateTime::MinValue();
    struct Case {
        DateTime timestamp, received, userchecked;
        bool isNew;
    };
    const Case cases[] = {
        {none, none, none, false},  // a placeholder
        {t1, none, none, true},     // never checked
        {t1, none, t0, true},       // achieved after the check
        {t1, none, t2, false},      // checked since
        {t0, t2, t1, true},         // received after the check
        {t0, t1, t2, false},        // checked after receiving
        {none, t1, none, true},
    };
    for (const Case& c : cases) {
        Mission::Item item;
        item.timestamp = c.timestamp;
        item.received = c.received;
        item.userchecked = c.userchecked;
        EXPECT_EQ(Mission::CheckNewItem(item), c.isNew)
            << c.timestamp.ToString() << " / " << c.received.ToString() << " / " << c.userchecked.ToString();
    }
}

TEST_F(MissionTest, ClosingTheWindowChecksOnlyTheRecordsLookedAt) {
    m_mission.Register(ITID::item_mission_clean);
    m_mission.Register(ITID::item_mission_ar);
    std::vector<Mission::Item> shown = m_mission.CreateRepeatTaskList();
    ASSERT_EQ(shown.size(), 2u);
    // The argument is a copy, so the mark must also reach the record behind it; UpdateUserChecked
    // works from the records.
    m_mission.LookedDispItem(shown[0]);
    EXPECT_TRUE(shown[0].bLooked);

    // A minute later, the check falls after both achievements. Only the first record was looked
    // at, so only that one loses its mark, and its looked flag is reset for the next time.
    DateTime::SetNowOverride(kNow.AddMinutes(1));
    m_mission.UpdateUserChecked();
    EXPECT_FALSE(Mission::CheckNewItem(m_mission.m_itemlist[0]));
    EXPECT_TRUE(Mission::CheckNewItem(m_mission.m_itemlist[1]));
    EXPECT_FALSE(m_mission.m_itemlist[0].bLooked);

    // Received at minute 2, after the check at minute 1, so the record becomes new again.
    DateTime::SetNowOverride(kNow.AddMinutes(2));
    Mission::Item copy = m_mission.clone_item_for_display(0);
    ASSERT_TRUE(m_mission.Recieved_Mission(copy));
    EXPECT_TRUE(Mission::CheckNewItem(m_mission.m_itemlist[0]));

    // A placeholder marks itself only.
    Mission::Item placeholder = Mission::create_initial_item(ITID::item_mission_fw_d);
    m_mission.LookedDispItem(placeholder);
    EXPECT_TRUE(placeholder.bLooked);
}

TEST_F(MissionTest, TheRepeatListLeavesOutDailyTasks) {
    AchieveDaily({ITID::item_mission_fw_d});
    m_mission.Register(ITID::item_mission_clean);
    m_mission.Register_buy(ITID::item_natural);
    const std::vector<Mission::Item> list = m_mission.CreateRepeatTaskList();
    ASSERT_EQ(list.size(), 2u);
    // The index counts in the full record list, not in this shorter one: the daily task holds 0,
    // so the first repeatable task is 1. Purchases belong to this list as well.
    EXPECT_EQ(list[0].itemlist_index, 1);
    EXPECT_EQ(list[1].mission_item, ITID::item_natural);
}

TEST_F(MissionTest, TheMissionTextIsOneSectionPerRecord) {
    EXPECT_FALSE(m_mission.HasUnreceivedItems());
    m_mission.CreateSaveData();
    // The fallback "x" tells the two cases apart: an empty list stores an empty text, it does not
    // leave the key unset.
    EXPECT_EQ(SettingsSaves::MISSIONDATA().value_or("x"), "");

    m_mission.Register(Achieved(ITID::item_mission_fureai, AnimalType::JUNGARIAN, 80, 20, 0));
    m_mission.CreateSaveData();
    // Enums are written by name, and an unreceived or unchecked time as the first day of year 1.
    // The list index and the display flags are not part of the text.
    EXPECT_EQ(SettingsSaves::MISSIONDATA().value_or(""),
              "[item_0]\n"
              "timestamp=2024-05-02 10:00:00\n"
              "mission_item=item_mission_fureai\n"
              "closeness=80\n"
              "animaltype=JUNGARIAN\n"
              "coin=20\n"
              "ticket=0\n"
              "received=0001-01-01 00:00:00\n"
              "userchecked=0001-01-01 00:00:00\n");
}

TEST_F(MissionTest, TheMissionTextReadsBack) {
    m_mission.Register(ITID::item_mission_fw_d);
    m_mission.Register_buy(ITID::item_genki);
    // Set directly on the record, so nothing has saved it yet; the explicit CreateSaveData below
    // is needed to put it into the text.
    m_mission.m_itemlist[0].userchecked = kNow.AddMinutes(3);
    m_mission.CreateSaveData();

    // A second Mission has no records of its own, so all it holds afterwards must come from the
    // stored text.
    Mission loaded;
    loaded.LoadSaveData();
    ASSERT_EQ(loaded.Size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Mission::Item& a = m_mission.m_itemlist[static_cast<std::size_t>(i)];
        const Mission::Item& b = loaded.m_itemlist[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.timestamp, a.timestamp);
        EXPECT_EQ(b.mission_item, a.mission_item);
        EXPECT_EQ(b.closeness, a.closeness);
        EXPECT_EQ(b.animaltype, a.animaltype);
        EXPECT_EQ(b.coin, a.coin);
        EXPECT_EQ(b.ticket, a.ticket);
        EXPECT_EQ(b.received, a.received);
        EXPECT_EQ(b.userchecked, a.userchecked);
        // The index is not saved. Records in the list carry -1; the display copies get the real
        // position.
        EXPECT_EQ(b.itemlist_index, -1);
    }
}

TEST_F(MissionTest, ReadingStopsAtTheFirstMissingSection) {
    m_mission.Register(ITID::item_mission_fw_d);  // replaced by the reading
    // Section 2 is missing, so section 3 is never reached although it is well formed. Saved
    // sections therefore have to be numbered from 0 without gaps.
    SettingsSaves::set_MISSIONDATA(
        "[item_0]\nmission_item=item_mission_clean\ncloseness=50\n"
        "[item_1]\nmission_item=item_mission_ar\n"
        "[item_3]\nmission_item=item_mission_syashin\n");
    m_mission.LoadSaveData();
    ASSERT_EQ(m_mission.Size(), 2);
    EXPECT_EQ(m_mission.m_itemlist[0].mission_item, ITID::item_mission_clean);
    EXPECT_EQ(m_mission.m_itemlist[1].mission_item, ITID::item_mission_ar);
    // A field that is absent keeps the placeholder's value.
    EXPECT_EQ(m_mission.m_itemlist[1].timestamp, DateTime::MinValue());
    EXPECT_EQ(m_mission.m_itemlist[1].closeness, 0);
}

TEST_F(MissionTest, ALineThatIsNoHeaderStaysInItsSection) {
    // "[note" has no closing bracket and "[]" has no name, so neither opens a section. The coin
    // and ticket lines after them still belong to item_0.
    SettingsSaves::set_MISSIONDATA("[item_0]\n[note\ncoin=4\n[]\nticket=2\n[item_1]\ncoin=5\n");
    m_mission.LoadSaveData();
    ASSERT_EQ(m_mission.Size(), 2);
    EXPECT_EQ(m_mission.m_itemlist[0].coin, 4);
    EXPECT_EQ(m_mission.m_itemlist[0].ticket, 2);
    EXPECT_EQ(m_mission.m_itemlist[1].coin, 5);
}

TEST_F(MissionTest, UnreadableValuesTakeNeutralValues) {
    // Each bad value falls back on its own without ending the reading. A ticket count too large
    // for an int becomes 0, not the int limit, while the negative closeness is readable and is
    // kept.
    SettingsSaves::set_MISSIONDATA(
        "[item_0]\ntimestamp=yesterday\nmission_item=item_unknown\nanimaltype=CAT\ncoin=abc\n"
        "ticket=99999999999\ncloseness=-20\nreceived=2024-05-01 08:00:00\n");
    m_mission.LoadSaveData();
    ASSERT_EQ(m_mission.Size(), 1);
    const Mission::Item& r = m_mission.m_itemlist[0];
    EXPECT_EQ(r.timestamp, DateTime::MinValue());
    EXPECT_EQ(r.mission_item, ITID::none);
    EXPECT_EQ(r.animaltype, AnimalType::none);
    EXPECT_EQ(r.coin, 0);
    EXPECT_EQ(r.ticket, 0);
    EXPECT_EQ(r.closeness, -20);
    EXPECT_EQ(r.received, DateTime(2024, 5, 1, 8, 0, 0));
}

TEST_F(MissionTest, AFaultyTextKeepsTheRecordsBeforeTheFault) {
    struct Case {
        const char* what;
        std::string text;
        int records;
    };
    // A repeated key also costs the section it stands in: item_1 is dropped and one record
    // remains. A repeated section leaves its complete first appearance, so two remain. In both
    // cases item_2, after the fault, is not read.
    const Case cases[] = {
        {"a key twice", "[item_0]\ncoin=1\n[item_1]\ncoin=2\ncoin=3\n[item_2]\ncoin=4\n", 1},
        {"a section twice", "[item_0]\ncoin=1\n[item_1]\ncoin=2\n[item_1]\ncoin=3\n[item_2]\ncoin=4\n", 2},
        {"empty", "", 0},
        {"no sections", "coin=1\n", 0},
    };
    for (const Case& c : cases) {
        SettingsSaves::set_MISSIONDATA(c.text);
        // Each load replaces the previous records, so the counts do not add up from case to case.
        m_mission.LoadSaveData();
        EXPECT_EQ(m_mission.Size(), c.records) << c.what;
    }
}

TEST_F(MissionTest, AtMostAThousandSectionsAreRead) {
    std::string text;
    // Gapless and valid, five sections past a thousand, so only the limit can end the reading.
    for (int i = 0; i < 1005; ++i) text += "[item_" + std::to_string(i) + "]\ncoin=1\n";
    SettingsSaves::set_MISSIONDATA(text);
    m_mission.LoadSaveData();
    EXPECT_EQ(m_mission.Size(), Mission::kMaxSections);
}

#pragma once
// The daily and repeating missions: every achieved task (and every purchase) is a record with
// the time it was achieved and its reward in coins, tickets and closeness for one animal type.
// One list, held by the hub (G::mission), kept as plain INI text in SettingsSaves::MISSIONDATA.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/GAD.h"
#include "engine/Node.h"
#include "util/DateTime.h"

class Mission {
public:
    // One record. The minimum date-time in timestamp, received or userchecked means "not yet".
    struct Item {
        // Stored fields, in the order of the mission text.
        DateTime timestamp;
        GAD::ITID mission_item = GAD::ITID::none;
        int closeness = 0;
        AnimalType animaltype = AnimalType::none;  // who receives the closeness
        int coin = 0;
        int ticket = 0;
        DateTime received;
        DateTime userchecked;

        // Display fields, never stored: a window's copy (or a placeholder), its list row, the
        // index of the record it copies (-1 for a placeholder), shown since the last check.
        bool bDisplayItem = false;
        engine::Ref<engine::Node> obj;
        int itemlist_index = -1;
        bool bLooked = false;

        // A daily task: the id's name ends with "_d".
        bool bDayTask() const { return Is_DayEvent(mission_item); }
    };

    // The records, in the order they were achieved.
    std::vector<Item> m_itemlist;
    // The daily tasks whose achievement together earns item_mission_all_d.
    std::array<GAD::ITID, 5> m_daily_check_missions = {
        GAD::ITID::item_mission_fw_d, GAD::ITID::item_mission_relation_01_d, GAD::ITID::item_mission_capture_ar_d,
        GAD::ITID::item_mission_relation_02_d, GAD::ITID::item_mission_play_d};

    // The section name of record n in the mission text is kSectionPrefix + n.
    static constexpr const char* kSectionPrefix = "item_";
    // The mission text is read up to this many sections.
    static constexpr int kMaxSections = 1000;

    int Size() const { return static_cast<int>(m_itemlist.size()); }
    // A record not yet achieved, with the task's reward from the item catalogue.
    static Item create_initial_item(GAD::ITID id);
    // The window's copy of the record at the index; a placeholder of none for an index outside
    // the list.
    Item clone_item_for_display(int index) const;

    // Writes the mission text into the key table (not saved here).
    void CreateSaveData() const;
    // Rebuilds the list from the key table; an unreadable text keeps the records read before it.
    void LoadSaveData();

    // Records an achieved task now, for the live animal type, then writes the mission text and
    // saves the key table. A daily task already recorded is refused with a log line. A purchase
    // earns no coins; a medicine, and a record without coins and closeness, counts as received.
    void Register(GAD::ITID id, bool bPurchased = false);
    void Register_buy(GAD::ITID id) { Register(id, true); }
    // Appends a prepared record (the caller writes the text and saves); a record without a
    // timestamp, or a second record of a daily task, is ignored.
    void Register(const Item& item);

    static bool Is_DayEvent(GAD::ITID id);
    // Index of the first record of a daily task; -1 when there is none or the task is not daily.
    int Find_dailyMissionItem(GAD::ITID id) const;
    // The first record of the task exists and is achieved.
    bool Is_archived_mission(GAD::ITID id) const;

    // The window's daily list: the all-daily record first, then the five daily tasks, each a copy
    // of its record or a placeholder.
    std::vector<Item> CreateDaiyTaskList();
    // The all-daily record; recorded (and saved) here once all five daily tasks are achieved.
    Item get_mission_all_d();
    // Copies of every record that is not a daily task, in list order.
    std::vector<Item> CreateRepeatTaskList() const;

    // Pays the reward of the record behind a window's copy and stamps both received; false for a
    // placeholder, a missing record or one already received. The caller writes the text.
    bool Recieved_Mission(Item& item);
    // Pays every achieved, unreceived record and stamps it; the sums are handed back (closeness
    // of records of none counts for the golden hamster). The caller writes the text.
    void GetAllAndReceived(int& closeness_h, int& closeness_j, int& coin, int& ticket, int& tasks);

    // The sums of the unreceived records, of those achieved before `time` when it is given.
    void CalcUnReceived(int& closeness_h, int& closeness_j, int& coin, int& ticket,
                        std::optional<DateTime> time = std::nullopt) const;
    bool HasUnreceivedItems() const;
    // Some record was achieved before today's game-local midnight.
    bool HasYesterdayItems() const;
    bool HasUnreceivedItemsYesterday() const;
    // The message of the previous days' unreceived rewards.
    std::string GetYesterdayRewardMsg() const;
    // Pays the previous days' unreceived rewards without stamping the records.
    void ReceivedAllYesterday();
    // Removes the records achieved before today's midnight.
    void ClearYesterday();
    // Records item_mission_play_d unless it is achieved already.
    void Register_1stPlay_Today();

    // Marks a window's copy, and its record, as looked at.
    void LookedDispItem(Item& item);
    // Every achieved record that was looked at is checked now.
    void UpdateUserChecked();
    // The record changed (achieved or received) since the player last checked it.
    static bool CheckNewItem(const Item& item);
    // The all-daily record exists, is achieved and is received.
    bool IsCompAndRecvDailyMission() const;

    void Clear() { m_itemlist.clear(); }

private:
    int FindFirst(GAD::ITID id) const;
    Item DisplayCopy(int index) const;
    static Item Placeholder(GAD::ITID id);
};

/*
 * Keeps a list of reward records, stores it as INI text, and pays closeness, coins and tickets
 * from it. Registering appends a record stamped with the time; the window works on copies that
 * carry their position in the list, and receiving or looking goes back through that position to
 * the stored record. A new day needs a fixed order: read or pay the earlier days' sums first, then
 * clear those records, and only then register daily tasks, since an old daily record blocks a new
 * one. Changes to the list reach the save text only through CreateSaveData, which some methods
 * leave to their caller.
 */
#include "model/Mission.h"

#include <climits>
#include <map>
#include <stdexcept>
#include <string_view>

#include "data/TID.h"
#include "data/TP.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicItemUtil.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/DateTimeUtil.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/IntUtil.h"
#include "util/ParseUtil.h"
#include "util/Utf16.h"

namespace {

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

// The minimum date-time stands for "not happened yet" in timestamp, received and userchecked. It
// also sorts before real times, so a plain "earlier than" test takes an unset time as old.
bool IsSet(const DateTime& t) { return t != DateTime::MinValue(); }

// Closeness of records of none counts for the golden hamster.
bool ForGolden(AnimalType t) { return t == AnimalType::none || t == AnimalType::HAMSTER; }

// The four reward sums, added without wrapping.
struct Sums {
    int closeness_h = 0;
    int closeness_j = 0;
    int coin = 0;
    int ticket = 0;

    // Closeness goes to one of two sums by animal type, and that of any other type is left out of
    // both. Coins and tickets are added whatever the type.
    void Add(const Mission::Item& item) {
        if (ForGolden(item.animaltype))
            closeness_h = IntUtil::AddSaturated(closeness_h, item.closeness);
        else if (item.animaltype == AnimalType::JUNGARIAN)
            closeness_j = IntUtil::AddSaturated(closeness_j, item.closeness);
        coin = IntUtil::AddSaturated(coin, item.coin);
        ticket = IntUtil::AddSaturated(ticket, item.ticket);
    }
    // Unreceived records whose rewards are all zero answer false here, so this tells about
    // something to pay, not about records waiting.
    bool Any() const { return closeness_h != 0 || closeness_j != 0 || coin != 0 || ticket != 0; }
};

// Adds to the balances held at the int maximum: with 2147483640 coins and a reward of 100 the
// setter gets 2147483647, where a plain sum would overflow.
void GiveCoinsAndTickets(int coin, int ticket) {
    PP& pp = Record();
    pp.set_coin(IntUtil::AddSaturated(pp.coin(), coin));
    pp.set_ticket(IntUtil::AddSaturated(pp.ticket(), ticket));
}

void Give(const Sums& s) {
    PPList::GiveCloseness(AnimalType::HAMSTER, s.closeness_h);
    PPList::GiveCloseness(AnimalType::JUNGARIAN, s.closeness_j);
    GiveCoinsAndTickets(s.coin, s.ticket);
}

// --- The mission text.

void AppendLine(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

// The writer and the loader both build section names here, so the two must keep sharing it or
// stored records are no longer found.
std::string SectionName(int index) { return Mission::kSectionPrefix + std::to_string(index); }

// A stored reward that is no 32-bit number reads as no reward rather than a huge debt.
int ReadInt(const std::string& text) {
    // For example "2147483648" is one above the int maximum and gives 0, as does text that does
    // not parse.
    const auto v = ParseUtil::TryParseInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return 0;
    return static_cast<int>(*v);
}

// Starts from the initial record of no item, then overwrites each field whose key is present. A
// missing key keeps the starting value, and an unknown item or animal name becomes none. The keys
// must match those CreateSaveData writes.
Mission::Item ReadItem(const IniCategory& section) {
    Mission::Item item = Mission::create_initial_item(GAD::ITID::none);
    auto text_of = [&](const char* key) -> const std::string* {
        const auto it = section.find(key);
        return it == section.end() ? nullptr : &it->second;
    };
    if (const auto* v = text_of("timestamp")) item.timestamp = DateTimeUtil::Parse(*v);
    if (const auto* v = text_of("mission_item")) item.mission_item = EnumUtil::TryParse(*v, GAD::ITID::none);
    if (const auto* v = text_of("closeness")) item.closeness = ReadInt(*v);
    if (const auto* v = text_of("animaltype")) item.animaltype = EnumUtil::TryParse(*v, AnimalType::none);
    if (const auto* v = text_of("coin")) item.coin = ReadInt(*v);
    if (const auto* v = text_of("ticket")) item.ticket = ReadInt(*v);
    if (const auto* v = text_of("received")) item.received = DateTimeUtil::Parse(*v);
    if (const auto* v = text_of("userchecked")) item.userchecked = DateTimeUtil::Parse(*v);
    return item;
}

// A line that the INI reader takes as a section header; any other line stays in its section.
bool IsHeaderLine(std::string_view line) {
    // The search for the closing bracket starts after the opening one, and the length must be at
    // least 3, so "[a]" is a header while "[]" is not.
    return line.starts_with('[') && line.find(']', 1) != std::string_view::npos && Utf16::Length(line) >= 3;
}

// Reads the sections of the text into `sections`, one reading per section, so that a fault (a
// repeated key or section) keeps every section before it. Throws at the fault.
void ReadSections(const std::string& text, std::map<std::string, IniCategory>& sections) {
    const std::string_view all = text;
    std::size_t start = 0;
    while (start < text.size()) {
        // The loop steps over one whole line before it tests for a header. The header at the start
        // of this section therefore does not end it, and each pass moves forward even when the
        // text has no final line break.
        std::size_t next = start;
        // The next header line starts the next section.
        do {
            next = text.find('\n', next);
            next = next == std::string::npos ? text.size() : next + 1;
        } while (next < text.size() && !IsHeaderLine(all.substr(next, all.find('\n', next) - next)));
        const auto table = IniUtil::CreateHashtable(text.substr(start, next - start));
        start = next;
        if (!table) continue;
        for (const auto& [name, entry] : *table) {
            const IniCategory* section = IniUtil::CategoryOf(entry);
            if (!section) continue;
            // The first section of a name stays in the map, and the throw ends the reading there.
            if (!sections.emplace(name, *section).second) throw std::runtime_error("Duplicate section: " + name);
        }
    }
}

Sums UnReceived(const Mission& m, std::optional<DateTime> time) {
    Sums s;
    m.CalcUnReceived(s.closeness_h, s.closeness_j, s.coin, s.ticket, time);
    return s;
}

DateTime TodayMidnight() { return GameTime::GetLocalTodayMidnight_by_GMT(); }

} // namespace

// --- Records.

Mission::Item Mission::create_initial_item(GAD::ITID id) {
    // Rewards come from the item tables at the moment of creation and are then stored with the
    // record, so a later table change does not alter records already saved.
    Item item;
    item.mission_item = id;
    item.closeness = LogicItemUtil::Get_item_closeness(id);
    item.coin = LogicItemUtil::Get_item_coin(id);
    item.ticket = LogicItemUtil::Get_item_ticket(id);
    return item;
}

// The index must be within the list, as it is not checked here. The copy leaves out the looked
// mark and the display object, and its position holds only until the list is cleared, reloaded or
// shortened.
Mission::Item Mission::DisplayCopy(int index) const {
    const Item& stored = m_itemlist[static_cast<std::size_t>(index)];
    Item copy;
    copy.timestamp = stored.timestamp;
    copy.mission_item = stored.mission_item;
    copy.closeness = stored.closeness;
    copy.animaltype = stored.animaltype;
    copy.coin = stored.coin;
    copy.ticket = stored.ticket;
    copy.received = stored.received;
    copy.userchecked = stored.userchecked;
    copy.bDisplayItem = true;
    copy.itemlist_index = index;
    return copy;
}

// Shows the reward of a task without a record. It is given no list position and its times stay
// unset.
Mission::Item Mission::Placeholder(GAD::ITID id) {
    Item item = create_initial_item(id);
    item.bDisplayItem = true;
    return item;
}

Mission::Item Mission::clone_item_for_display(int index) const {
    if (index < 0 || index >= Size()) return Placeholder(GAD::ITID::none);
    return DisplayCopy(index);
}

// The earliest registered match wins, and -1 means none. Repeatable items may have several
// records, so this is meant for ids held at most once.
int Mission::FindFirst(GAD::ITID id) const {
    for (int i = 0; i < Size(); ++i)
        if (m_itemlist[static_cast<std::size_t>(i)].mission_item == id) return i;
    return -1;
}

// --- The mission text.

void Mission::CreateSaveData() const {
    std::string out;
    // Sections are numbered from 0 without gaps, which the loader depends on because it stops at
    // the first missing number.
    for (int i = 0; i < Size(); ++i) {
        const Item& item = m_itemlist[static_cast<std::size_t>(i)];
        out += '[';  // appended piece by piece: GCC 12 misreads "[" + a temporary (-Wrestrict)
        out += SectionName(i);
        out += "]\n";
        AppendLine(out, "timestamp", DateTimeUtil::ToStoreString(item.timestamp));
        AppendLine(out, "mission_item", EnumUtil::ToString(item.mission_item));
        AppendLine(out, "closeness", std::to_string(item.closeness));
        AppendLine(out, "animaltype", EnumUtil::ToString(item.animaltype));
        AppendLine(out, "coin", std::to_string(item.coin));
        AppendLine(out, "ticket", std::to_string(item.ticket));
        AppendLine(out, "received", DateTimeUtil::ToStoreString(item.received));
        AppendLine(out, "userchecked", DateTimeUtil::ToStoreString(item.userchecked));
    }
    SettingsSaves::set_MISSIONDATA(out);
}

void Mission::LoadSaveData() {
    // Clearing comes first, so an absent or empty text leaves an empty list rather than the old
    // records.
    m_itemlist.clear();
    const SettingsSaves::Text text = SettingsSaves::MISSIONDATA();
    if (!text || text->empty()) return;
    std::map<std::string, IniCategory> sections;
    try {
        ReadSections(*text, sections);
    } catch (const std::exception&) {
        // The sections read before the fault stay; the loop below stops at the first gap.
    }
    // Looks the sections up by number, since the map sorts by text and would put 10 before 2. With
    // sections 0, 1 and 3 stored, only 0 and 1 are loaded. At most kMaxSections records are read.
    for (int i = 0; i < kMaxSections; ++i) {
        const auto it = sections.find(SectionName(i));
        if (it == sections.end()) break;
        m_itemlist.push_back(ReadItem(it->second));
    }
}

// --- Registering.

void Mission::Register(GAD::ITID id, bool bPurchased) {
    // A daily event is held once, whatever the day of its record, so it can be registered again
    // only after ClearYesterday has removed the old one.
    if (Is_DayEvent(id) && FindFirst(id) >= 0) {
        Debug::Log("すでに登録ずみ" + EnumUtil::ToString(id));
        return;
    }
    const DateTime now = GameTime::now();
    Item item = create_initial_item(id);
    item.timestamp = now;
    item.animaltype = Record().animal_type();
    // This must precede the test below: a bought item worth 50 coins and no closeness drops to 0
    // coins and is then marked received at once.
    if (bPurchased) item.coin = 0;
    // A medicine works at once, and a record without coins and closeness holds nothing to receive.
    if (LogicItemUtil::check_type(id) == ItemType::DRUG || (item.coin == 0 && item.closeness == 0))
        item.received = now;
    m_itemlist.push_back(item);
    CreateSaveData();
    PlayerPrefsUtil::Save();
}

// Appends a prepared record without saving, so the caller must save. A record without a timestamp
// is ignored, and so is a second record of a daily task.
void Mission::Register(const Item& item) {
    if (!IsSet(item.timestamp)) return;
    if (item.bDayTask() && FindFirst(item.mission_item) >= 0) {
        Debug::Log("{EF5BC6EC-8E3E-43C6-A43B-4479F08D1602} ２重登録");
        return;
    }
    // The display fields are reset because they describe a copy in the window and mean nothing for
    // a stored record.
    Item stored = item;
    stored.bDisplayItem = false;
    stored.obj = {};
    stored.itemlist_index = -1;
    stored.bLooked = false;
    m_itemlist.push_back(stored);
}

// The id's name decides: the ending "_d" makes it daily. Renaming an id can therefore change its
// rules, and also breaks the reading of saved records, which hold the name.
bool Mission::Is_DayEvent(GAD::ITID id) { return EnumUtil::ToString(id).ends_with("_d"); }

int Mission::Find_dailyMissionItem(GAD::ITID id) const { return Is_DayEvent(id) ? FindFirst(id) : -1; }

bool Mission::Is_archived_mission(GAD::ITID id) const {
    const int i = FindFirst(id);
    return i >= 0 && IsSet(m_itemlist[static_cast<std::size_t>(i)].timestamp);
}

// Asks only whether a record exists, not its date, so the previous day's records must be cleared
// first.
void Mission::Register_1stPlay_Today() {
    if (!Is_archived_mission(GAD::ITID::item_mission_play_d)) Register(GAD::ITID::item_mission_play_d);
}

// --- The window's lists.

Mission::Item Mission::get_mission_all_d() {
    const GAD::ITID all = GAD::ITID::item_mission_all_d;
    if (const int i = FindFirst(all); i >= 0) return DisplayCopy(i);
    for (GAD::ITID id : m_daily_check_missions)
        if (!Is_archived_mission(id)) return Placeholder(all);
    Item item = create_initial_item(all);
    item.timestamp = GameTime::now();
    item.animaltype = Record().animal_type();
    Register(item);
    CreateSaveData();
    PlayerPrefsUtil::Save();
    // The record was just appended, as the search above found none of this id and its timestamp is
    // set, so it sits at the last position.
    return DisplayCopy(Size() - 1);
}

std::vector<Mission::Item> Mission::CreateDaiyTaskList() {
    std::vector<Item> list;
    // This call may append to the list. Appending shifts no earlier position, so the indexes in
    // the copies that follow stay right.
    list.push_back(get_mission_all_d());
    for (GAD::ITID id : m_daily_check_missions) {
        const int i = FindFirst(id);
        list.push_back(i >= 0 ? DisplayCopy(i) : Placeholder(id));
    }
    return list;
}

std::vector<Mission::Item> Mission::CreateRepeatTaskList() const {
    std::vector<Item> list;
    for (int i = 0; i < Size(); ++i)
        if (!m_itemlist[static_cast<std::size_t>(i)].bDayTask()) list.push_back(DisplayCopy(i));
    return list;
}

// --- Receiving.

bool Mission::Recieved_Mission(Item& item) {
    if (item.itemlist_index < 0) return false;
    if (item.itemlist_index >= Size()) {
        Debug::LogError("{B98825BF-8838-474E-8493-BA8D8324C09C} " + std::to_string(item.itemlist_index));
        return false;
    }
    Item& stored = m_itemlist[static_cast<std::size_t>(item.itemlist_index)];
    if (IsSet(stored.received)) return false;
    GiveCoinsAndTickets(stored.coin, stored.ticket);
    // As in the sums, closeness of a record of none goes to the golden hamster.
    PPList::GiveCloseness(ForGolden(stored.animaltype) ? AnimalType::HAMSTER : stored.animaltype, stored.closeness);
    const DateTime now = GameTime::now();
    stored.received = now;
    item.received = now;
    return true;
}

void Mission::GetAllAndReceived(int& closeness_h, int& closeness_j, int& coin, int& ticket, int& tasks) {
    Sums sums;
    tasks = 0;
    // Taken once, so all records received together carry the same time.
    const DateTime now = GameTime::now();
    for (Item& item : m_itemlist) {
        // Records without a timestamp or already received are passed over. The rest are marked as
        // they are summed, which keeps a second call from paying them again, and those with zero
        // rewards still count as tasks.
        if (!IsSet(item.timestamp) || IsSet(item.received)) continue;
        sums.Add(item);
        item.received = now;
        ++tasks;
    }
    Give(sums);
    closeness_h = sums.closeness_h;
    closeness_j = sums.closeness_j;
    coin = sums.coin;
    ticket = sums.ticket;
}

// --- The previous days' rewards.

void Mission::CalcUnReceived(int& closeness_h, int& closeness_j, int& coin, int& ticket,
                             std::optional<DateTime> time) const {
    Sums sums;
    for (const Item& item : m_itemlist) {
        if (IsSet(item.received)) continue;
        // The limit itself is excluded: with midnight as the limit, a record of 23:59:59 counts
        // and one of 00:00:00 belongs to the new day. Without a limit the time is not tested.
        if (time && !(item.timestamp < *time)) continue;
        sums.Add(item);
    }
    closeness_h = sums.closeness_h;
    closeness_j = sums.closeness_j;
    coin = sums.coin;
    ticket = sums.ticket;
}

bool Mission::HasUnreceivedItems() const { return UnReceived(*this, std::nullopt).Any(); }

// Already received records count too, since they also have to be cleared. "Yesterday" covers every
// day before today.
bool Mission::HasYesterdayItems() const {
    const DateTime midnight = TodayMidnight();
    for (const Item& item : m_itemlist)
        if (item.timestamp < midnight) return true;
    return false;
}

bool Mission::HasUnreceivedItemsYesterday() const { return UnReceived(*this, TodayMidnight()).Any(); }

std::string Mission::GetYesterdayRewardMsg() const {
    const Sums s = UnReceived(*this, TodayMidnight());
    return TP::Get(TID::reward_yesterday, {std::to_string(s.closeness_h), std::to_string(s.closeness_j),
                                           std::to_string(s.coin), std::to_string(s.ticket)});
}

// Pays the sums but does not mark the records, so ClearYesterday has to follow; calling this again
// before that would pay the same rewards twice.
void Mission::ReceivedAllYesterday() { Give(UnReceived(*this, TodayMidnight())); }

// Removes received and unreceived records alike, so unpaid rewards must be given first. Later
// records move up, which makes the positions in existing display copies invalid.
void Mission::ClearYesterday() {
    const DateTime midnight = TodayMidnight();
    std::erase_if(m_itemlist, [&](const Item& item) { return item.timestamp < midnight; });
}

// --- New marks.

void Mission::LookedDispItem(Item& item) {
    item.bLooked = true;
    if (item.itemlist_index >= 0 && item.itemlist_index < Size())
        m_itemlist[static_cast<std::size_t>(item.itemlist_index)].bLooked = true;
}

void Mission::UpdateUserChecked() {
    const DateTime now = GameTime::now();
    for (Item& item : m_itemlist) {
        if (!IsSet(item.timestamp) || !item.bLooked) continue;
        item.userchecked = now;
        item.bLooked = false;
    }
}

// New means registered or received since the player last checked. Registered 10:00, checked 10:05
// and received 10:10 is new again through the second test; once checked at 10:15 it is not. A
// placeholder without times is not new.
bool Mission::CheckNewItem(const Item& item) {
    const bool unchecked = !IsSet(item.userchecked);
    if (IsSet(item.timestamp) && (unchecked || item.userchecked < item.timestamp)) return true;
    if (IsSet(item.received)) return unchecked || item.userchecked < item.received;
    return false;
}

// True once the reward for completing all daily tasks has been received; without its record, or
// with it still waiting, the answer is false.
bool Mission::IsCompAndRecvDailyMission() const {
    const int i = FindFirst(GAD::ITID::item_mission_all_d);
    if (i < 0) return false;
    const Item& item = m_itemlist[static_cast<std::size_t>(i)];
    return IsSet(item.timestamp) && IsSet(item.received);
}

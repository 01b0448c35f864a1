/*
 * Turns stored texts and rule tables into answers for the rest of the game: which album events are
 * open or played, what partner and friend records hold, how close hamster and player are, what an
 * absence costs, and which item a text names. Album functions read a whole stored text, fill it up
 * from the event list held by AnimalEventControl, change flags and write the whole text back, so
 * that list has to match the album asked for. Closeness points lead to a level, the level to a
 * table row, the row to a group or icon. The absence calculation changes the hamster's record as
 * it runs and returns the loss.
 */
#include "model/LogicUtil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/AnimalEventIniRead.h"
#include "data/GADStress.h"
#include "data/GADTable.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicItemUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/Base64Util.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/IntUtil.h"
#include "util/ParseUtil.h"
#include "util/RandomUtil.h"
#include "util/StringUtil.h"

// ---- Album event records and partner record texts ----

namespace {
namespace album_records {

using AlbumType = LogicUtil::AlbumType;
using EventPlayedDic = LogicUtil::EventPlayedDic;

constexpr const char* kNone = "none";
// StoredFlag accepts any letter case, so these spellings matter only for the stored text itself.
constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";
// Fields of a friend record: type, sex, date, registdate, locked, skin, name.
constexpr std::size_t kFriendFields = 7;
// Fields of a partner record: type, sex, date, skin, name.
constexpr std::size_t kSpouseFields = 5;
constexpr const char* kSpouseParseError = "{54535F3D-4EB4-48DA-9C1C-DC11EFC108BA}";

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

// An empty field is written as the word none, so a skin or name that really is "none" cannot be
// told from an empty one when it is read back.
std::string OrNone(const std::string& s) { return s.empty() ? kNone : s; }
std::string FromNone(const std::string& s) { return s == kNone ? std::string() : s; }

// The first count - 1 comma-separated fields, then everything behind them as the last one;
// fewer fields when the text has fewer commas.
std::vector<std::string> Fields(const std::string& text, std::size_t count) {
    // With count 5, "1,2,77,plain,Momo,Jr" gives 1, 2, 77, plain and "Momo,Jr": the loop stops
    // after four cuts, so later commas stay in the last field. An empty text gives one empty
    // field, not an empty list.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < count) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// A field the text does not have reads as empty, which lets callers name it in an error message
// without checking the size first.
std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

// Without a comma, find gives npos and substr returns the whole text.
std::string UpToComma(const std::string& s) { return s.substr(0, s.find(',')); }

std::optional<int> ReadInt(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) return std::nullopt;
    // The range is checked before the cast, so a text such as 3000000000 counts as no integer
    // instead of wrapping to a negative number.
    const auto v = ParseUtil::TryParseInteger(f[i]);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<DateTime> ReadDate(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) return std::nullopt;
    const auto v = ParseUtil::TryParseInteger(f[i]);
    // There are two ways to fail: the text is no integer, or DateTime refuses the integer as a
    // packed value. Callers see the same empty result for both.
    if (!v) return std::nullopt;
    return DateTime::TryFromBinary(*v);
}

SettingsSaves::Text StoredText(AlbumType type) {
    switch (type) {
        case AlbumType::Parent: return SettingsSaves::EVENTGETLISTINI();
        case AlbumType::Child: return SettingsSaves::EVENTGETLISTINI_CHILD();
        case AlbumType::Family: return SettingsSaves::EVENTGETLISTINI_FAMILY();
    }
    return std::nullopt;
}

// Each album has its own setting. A value outside the three albums writes nothing and reports
// nothing.
void Store(AlbumType type, const SettingsSaves::Text& text) {
    switch (type) {
        case AlbumType::Parent: SettingsSaves::set_EVENTGETLISTINI(text); return;
        case AlbumType::Child: SettingsSaves::set_EVENTGETLISTINI_CHILD(text); return;
        case AlbumType::Family: SettingsSaves::set_EVENTGETLISTINI_FAMILY(text); return;
    }
}

// The packaged event list of the album; none for a value that names no album.
std::optional<std::string> ListPath(AlbumType type) {
    switch (type) {
        case AlbumType::Parent: return AnimalEventIniRead::EVENT_LIST;
        case AlbumType::Child: return AnimalEventIniRead::EVENT_LIST_CHILD;
        case AlbumType::Family: return AnimalEventIniRead::EVENT_LIST_FAMILY;
    }
    return std::nullopt;
}

// The packaged list of the album; none, after an error line, when it cannot be read.
std::optional<std::vector<EventGetTimiingItem>> ReadList(AlbumType type) {
    const auto path = ListPath(type);
    if (!path) return std::nullopt;
    // Only std::runtime_error becomes an empty result; any other exception goes on to the caller.
    try {
        return AnimalEventIniRead::ReadListInfo(*path);
    } catch (const std::runtime_error& e) {
        Debug::LogError(e);
        return std::nullopt;
    }
}

// The stored flag reads true only as the text "true" in any case.
bool StoredFlag(const IniCategory& section, const char* key) {
    const auto it = section.find(key);
    // The length test turns away a missing or longer value, such as "True" with a trailing blank,
    // before any letters are compared.
    if (it == section.end() || it->second.size() != 4) return false;
    return StringUtil::ToLower(it->second) == "true";
}

// The stored events; an unreadable text reads as none.
EventPlayedDic ReadStored(AlbumType type) {
    EventPlayedDic dic;
    const auto ini = Base64Util::Decode(StoredText(type));
    if (!ini) return dic;
    const std::optional<IniTable> table = IniUtil::TryCreateHashtable(*ini);
    if (!table) return dic;
    for (const auto& [name, entry] : *table) {
        // Entries that are not sections are passed over; each section name is the motion name of
        // one event.
        if (!IniUtil::IsCategory(entry)) continue;
        const IniCategory* section = IniUtil::CategoryOf(entry);
        // Stands in when the section pointer is null, so the event is still listed with both flags
        // false. It must outlive the reference s bound to it on the next line.
        const IniCategory empty;
        const IniCategory& s = section ? *section : empty;
        dic.emplace(name, LogicUtil::EventPlayedItem{StoredFlag(s, "v"), StoredFlag(s, "p")});
    }
    return dic;
}

// An event is open from the start when it waits neither for a relation group nor a ceremony.
bool NeedsNoGroup(const std::string& group) {
    // A text that names no RGroup counts the same as the group none, so such an event is not held
    // back by its group.
    const auto g = EnumUtil::TryParse(EnumType::Of<GAD::RGroup>(), group);
    return !g || *g == static_cast<int>(GAD::RGroup::none);
}

// The matching value is the number of adult ceremonies the event waits for, as
// Set_approved_event_dic_matching compares it.
bool OpenFromStart(const EventGetTimiingItem& item) { return NeedsNoGroup(item.group) && item.matching == 0; }

// A section name that the INI text reads back as written.
bool Storable(const std::string& name) { return !name.empty() && name.find_first_of("]=\n\r") == std::string::npos; }

void RegisterNewAlbum() { G::mission().Register(GAD::ITID::item_mission_newalbum, false); }

} // namespace album_records
} // namespace

// The type chooses only the stored text; the events added to it come from whatever list
// AnimalEventControl holds at that moment. Load the list of the same album first, or events of
// another album are mixed in and kept by the next save. Without a list, the result is the stored
// events alone.
LogicUtil::EventPlayedDic LogicUtil::Get_event_played_dic(AlbumType type) {
    using namespace album_records;
    EventPlayedDic dic = ReadStored(type);
    const auto list = event_get_timing_list();
    if (!list) return dic;
    // emplace leaves an existing entry alone, so stored flags win over the defaults. An event not
    // yet stored starts unplayed, and open only if it needs neither a group nor a ceremony.
    for (const EventGetTimiingItem& item : *list)
        dic.emplace(item.motion, EventPlayedItem{OpenFromStart(item), false});
    return dic;
}

// Replaces the album's whole stored text, so an event missing from dic is forgotten. Callers
// therefore read the full dictionary, change one entry and hand everything back.
void LogicUtil::Save_event_played_dic(const EventPlayedDic& dic, AlbumType type, bool bSave) {
    using namespace album_records;
    IniTable table;
    for (const auto& [name, item] : dic) {
        // A name with a line break, "]" or "=" would break the INI text. It is logged and left
        // out, while the remaining events are still saved.
        if (!Storable(name)) {
            Debug::LogError("Album event name cannot be stored: " + name);
            continue;
        }
        table.emplace(name, std::make_shared<IniCategory>(IniCategory{{"p", item.p ? kTrue : kFalse},
                                                                      {"v", item.v ? kTrue : kFalse}}));
    }
    std::string ini;
    try {
        ini = IniUtil::MakeOutput(table, "\n");
    } catch (const std::runtime_error& e) {
        // Keep the stored record rather than replace it with a damaged one.
        Debug::LogError(e);
        return;
    }
    Store(type, Base64Util::Encode(ini));
    if (bSave) PlayerPrefsUtil::Save();
}

void LogicUtil::Set_approved_event_dic(const std::string& name, AlbumType type) {
    EventPlayedDic dic = Get_event_played_dic(type);
    // Creates the entry if needed and also sets p back to false, so an event approved again counts
    // as unplayed and its next playing earns closeness again.
    dic[name] = EventPlayedItem{true, false};
    Save_event_played_dic(dic, type, true);
}

// Opens the events that the number of adult ceremonies has reached: with 2 ceremonies, a matching
// of 0, 1 or 2 opens and 3 stays as it was. An open event is never closed here. When the packaged
// list cannot be read, nothing is changed or saved.
void LogicUtil::Set_approved_event_dic_matching(AlbumType type) {
    using namespace album_records;
    const auto list = ReadList(type);
    if (!list) return;
    // Must come before the dictionary is read, because Get_event_played_dic fills in missing
    // events from the list set here.
    set_event_get_timing_list(*list);
    EventPlayedDic dic = Get_event_played_dic(type);
    const int ceremonies = Record().num_of_adult_ceremony();
    for (const EventGetTimiingItem& item : *list) {
        // A count of 0 is reached by every hamster: the ceremony opens such events too, whatever
        // their relation group.
        const bool reached = ceremonies >= item.matching;
        const auto it = dic.find(item.motion);
        // Reached only without an AnimalEventControl: with one, the list just set has already put
        // every motion into the dictionary.
        if (it == dic.end()) {
            dic.emplace(item.motion, EventPlayedItem{reached, false});
            if (reached) RegisterNewAlbum();
        } else if (reached && !it->second.v) {
            // The mission is registered only when v changes from false to true, so running this
            // again does not count the same album twice. Events open from the start already have v
            // true and do not count at all.
            it->second.v = true;
            RegisterNewAlbum();
        }
    }
    Save_event_played_dic(dic, type, true);
}

// Marks an event as played and pays the album closeness the first time only: once p is true, the
// function saves and leaves before the reward. An event that is in neither the stored text nor the
// list is added as played but not open.
void LogicUtil::Set_event_played_makeplayed_dic(const std::string& name, AlbumType type) {
    using namespace album_records;
    EventPlayedDic dic = Get_event_played_dic(type);
    auto it = dic.find(name);
    if (it != dic.end() && it->second.p) {
        Save_event_played_dic(dic, type, true);
        return;
    }
    if (it != dic.end()) it->second.p = true;
    else dic.emplace(name, EventPlayedItem{false, true});
    PP& pp = Record();
    pp.set_closeness(AddCloseness(pp.closeness(), GetClosenessByAct(GAD::EAct::album)));
    Save_event_played_dic(dic, type, true);
}

// An empty optional means no list is loaded; an empty vector means the group has nothing left to
// open. The group is matched by its enum name as exact text, so a different letter case in the
// list does not match.
std::optional<std::vector<std::string>> LogicUtil::Get_peindig_approval_event_list(GAD::RGroup g, AlbumType type) {
    const auto list = event_get_timing_list();
    if (!list) return std::nullopt;
    const EventPlayedDic dic = Get_event_played_dic(type);
    const std::string group = EnumUtil::ToString(g);
    std::vector<std::string> out;
    for (const EventGetTimiingItem& item : *list) {
        if (item.group != group) continue;
        const auto it = dic.find(item.motion);
        if (it == dic.end() || !it->second.v) out.push_back(item.motion);
    }
    return out;
}

// Opens one locked parent event at random and returns its motion name. Nothing is opened while the
// relation is at group_b or below, when the list cannot be read, or when no event is left. Without
// an AnimalEventControl there is no list to search, so the result is empty as well.
std::optional<std::string> LogicUtil::Choose_new_event() {
    using namespace album_records;
    const GAD::RGroup current = GetRGroup();
    if (static_cast<int>(current) <= static_cast<int>(GAD::RGroup::group_b)) return std::nullopt;
    // The album leaves the list of its last tab in use; the parent album takes only parent events.
    if (AnimalEventControl::V) {
        const auto parent = ReadList(AlbumType::Parent);
        if (!parent) return std::nullopt;
        set_event_get_timing_list(*parent);
    }
    std::vector<std::string> candidates;
    // Walks the group numbers up to the present one, so events left locked in earlier groups stay
    // in the draw: at group_03 the candidates come from group_01 up to group_03 together.
    for (int g = static_cast<int>(GAD::RGroup::group_01); g <= static_cast<int>(current); ++g) {
        const auto locked = Get_peindig_approval_event_list(static_cast<GAD::RGroup>(g), AlbumType::Parent);
        if (locked) candidates.insert(candidates.end(), locked->begin(), locked->end());
    }
    if (candidates.empty()) return std::nullopt;
    const std::string chosen = RandomUtil::Get(candidates);
    // Opened and saved before it is returned, so the next call cannot draw the same event.
    Set_approved_event_dic(chosen, AlbumType::Parent);
    return chosen;
}

// Gives the motions of the loaded list that suit the raised hamster's animal type, in list order.
// Which album they belong to depends on the list loaded last.
std::vector<std::string> LogicUtil::Get_album_keys() {
    std::vector<std::string> keys;
    const auto list = event_get_timing_list();
    if (!list) return keys;
    const AnimalType raised = album_records::Record().animal_type();
    for (const EventGetTimiingItem& item : *list)
        if (AnimalEventIniRead::IsValidFor(item, raised)) keys.push_back(item.motion);
    return keys;
}

// Searches the loaded list only, so false can also mean that no list is loaded or that the name
// belongs to another album.
bool LogicUtil::IsSI_event(const std::string& name) {
    if (!AnimalEventControl::V || !AnimalEventControl::V->m_gtitems) return false;
    for (const EventGetTimiingItem& item : *AnimalEventControl::V->m_gtitems)
        if (item.motion == name) return item.si;
    return false;
}

// Returns a copy: changing the result does not change the list in use, which takes
// set_event_get_timing_list. Empty without a control, or when the control has no list yet.
std::optional<std::vector<EventGetTimiingItem>> LogicUtil::event_get_timing_list() {
    if (!AnimalEventControl::V) return std::nullopt;
    return AnimalEventControl::V->m_gtitems;
}

void LogicUtil::set_event_get_timing_list(std::optional<std::vector<EventGetTimiingItem>> list) {
    // Without a control the list is dropped, and a later event_get_timing_list still returns
    // nothing.
    if (AnimalEventControl::V) AnimalEventControl::V->m_gtitems = std::move(list);
}

// Field order is shared with Parse_spouse_info. The name comes last because the last field keeps
// its commas; the skin must have none, since skin "a,b" with name "c" would read back as skin "a"
// and name "b,c".
std::string LogicUtil::Make_spose_info(HAMSTERTYPE type, Sex sex, const DateTime& date, const std::string& skin,
                                       const std::string& name) {
    using album_records::OrNone;
    return std::to_string(static_cast<int>(type)) + "," + std::to_string(static_cast<int>(sex)) + "," +
           std::to_string(date.ToBinary()) + "," + OrNone(skin) + "," + OrNone(name);
}

// The outputs are written in every case: the values of the record on success, otherwise the
// fallback, never a mixture. An empty text fails silently, any other bad text with an error line.
// An empty skin or name comes back as the word "none", unlike in Parse_friend_info.
bool LogicUtil::Parse_spouse_info(const std::string& text, HAMSTERTYPE& type, Sex& sex, DateTime& date,
                                  std::string& skin, std::string& name) {
    using namespace album_records;
    const auto fallback = [&] {
        type = HAMSTERTYPE::NONE;
        sex = Sex::none;
        date = DateTime::MinValue();
        skin = kNone;
        name = kNone;
    };
    fallback();
    if (text.empty()) return false;
    const std::vector<std::string> f = Fields(text, kSpouseFields);
    const auto fail = [&](const std::string& why) {
        Debug::LogError(kSpouseParseError + why);
        fallback();
        return false;
    };
    const auto t = ReadInt(f, 0);
    if (!t) return fail("The breed is no integer: " + Field(f, 0));
    const auto s = ReadInt(f, 1);
    if (!s) return fail("The sex is no integer: " + Field(f, 1));
    const auto d = ReadDate(f, 2);
    if (!d) return fail("The birth date is no packed date-time: " + Field(f, 2));
    // Reached with three or four fields, as in a record that ends after a valid date or skin;
    // fewer have already failed one of the number checks.
    if (f.size() < kSpouseFields) return fail("The record has fewer than five fields: " + text);
    type = static_cast<HAMSTERTYPE>(*t);
    sex = static_cast<Sex>(*s);
    date = *d;
    skin = f[3];
    name = f[4];
    return true;
}

std::optional<std::string> LogicUtil::Get_spouse_skin(const std::string& text) {
    HAMSTERTYPE type;
    Sex sex;
    DateTime date;
    std::string skin, name;
    // A skin is given only for a record whose breed is NONE. The parse result has to be tested
    // too, because a failed parse also leaves the breed at NONE.
    if (!Parse_spouse_info(text, type, sex, date, skin, name) || type != HAMSTERTYPE::NONE) return std::nullopt;
    return skin;
}

// Rebuilds the record with newSkin only when its breed is NONE; in every other case, a failed
// parse included, the text comes back unchanged. An empty newSkin is written as "none".
std::string LogicUtil::Get_spouse_info_mod_skin(const std::string& text, const std::string& newSkin) {
    HAMSTERTYPE type;
    Sex sex;
    DateTime date;
    std::string skin, name;
    if (!Parse_spouse_info(text, type, sex, date, skin, name) || type != HAMSTERTYPE::NONE) {
        Debug::Log("nothing to chnage because type");
        return text;
    }
    return Make_spose_info(type, sex, date, newSkin, name);
}

Sex LogicUtil::Reverse_sex(Sex sex) {
    switch (sex) {
        case Sex::MALE: return Sex::FEMALE;
        case Sex::FEMALE: return Sex::MALE;
        // Any value other than the two sexes comes back as it is.
        default: return sex;
    }
}

// Writes seven fields in the order Parse_friend_info reads them. The skin must hold no comma, or
// the fields behind it shift.
std::string LogicUtil::Make_friend_info(const FriendList::Item& item) {
    using album_records::OrNone;
    return std::to_string(static_cast<int>(item.type)) + "," + std::to_string(static_cast<int>(item.sex)) + "," +
           std::to_string(item.date.ToBinary()) + "," + std::to_string(item.registdate.ToBinary()) + "," +
           (item.locked ? "1" : "0") + "," + OrNone(item.skin) + "," + OrNone(item.name);
}

// Only an empty text gives no item. A damaged record gives an item with the fields read before the
// first bad one and defaults for the rest: in "3,x,..." the type is 3 and the sex, dates, lock,
// skin and name are untouched. Callers cannot tell such an item from a complete one by the
// optional alone.
std::optional<FriendList::Item> LogicUtil::Parse_friend_info(const std::string& text) {
    using namespace album_records;
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> f = Fields(text, kFriendFields);
    FriendList::Item item;

    const auto type = ReadInt(f, 0);
    if (!type) return item;
    item.type = static_cast<HAMSTERTYPE>(*type);
    const auto sex = ReadInt(f, 1);
    if (!sex) return item;
    item.sex = static_cast<Sex>(*sex);
    const auto date = ReadDate(f, 2);
    if (!date) return item;
    item.date = *date;
    const auto registdate = ReadDate(f, 3);
    if (!registdate) return item;
    item.registdate = *registdate;

    // Anything but exactly "1", a missing field included, reads as unlocked.
    item.locked = Field(f, 4) == "1";
    item.skin = FromNone(Field(f, 5));
    // The name is the seventh field alone: a comma in it ends it there.
    item.name = FromNone(UpToComma(Field(f, kFriendFields - 1)));
    return item;
}

// ---- Closeness, levels and relation groups ----

namespace {
namespace closeness_rules {

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

// Rounded down and held to the int range; not a number gives 0.
int FloorToInt(double v) { return GAD::TruncToInt(std::floor(v)); }

// The stress table covers whole hours 1 to this; longer spells cost a fixed amount per hour.
constexpr int kStressTableHours = 178;
// A charged index above this, so 178 or more, means the whole table has been paid for.
constexpr int kStressIndexTail = kStressTableHours - 1;
constexpr float kStressPerHourBeyondTable = 200.0f;
constexpr int kMaxDroppings = 10;

enum class StressColumn { hungry, thirsty, dirty };

double StressValue(const GAD::closeness_stress2& row, StressColumn column) {
    switch (column) {
        case StressColumn::hungry: return row.minus_hungry;
        case StressColumn::thirsty: return row.minus_thirsty;
        case StressColumn::dirty: return row.minus_dirty;
    }
    return GAD::NOT_SET;
}

const GAD::closeness_stress2* StressRow(int hour) {
    // Rows without an hour are skipped before rounding. The result points into the table itself,
    // or is null for an hour it does not list.
    for (const GAD::closeness_stress2& row : GAD::m_closeness_stress2)
        if (GAD::IsSet(row.hour) && GAD::RoundToInt(row.hour) == hour) return &row;
    return nullptr;
}

// The accumulated penalty at t hours less what the charged index already paid. There is no row
// for hour 0, so an index of 0 or -99 pays nothing back.
int StressStep(int t, int charged, StressColumn column) {
    // The table holds running totals, so only the growth is charged: if hour 5 stood at 30 and
    // hour 3 at 18, going from 3 to 5 would cost 12. The difference is truncated once, after the
    // subtraction.
    const GAD::closeness_stress2* at = StressRow(t);
    if (!at) return 0;
    const GAD::closeness_stress2* paid = StressRow(charged);
    if (!paid) return GAD::TruncToInt(StressValue(*at, column));
    return GAD::TruncToInt(StressValue(*at, column) - StressValue(*paid, column));
}

// Hours beyond the table, in single precision as the rule has it.
long long BeyondTable(long long hours) {
    // Three hours beyond the table cost 600.
    return GAD::TruncToInt(static_cast<float>(hours) * kStressPerHourBeyondTable);
}

struct StressCharge {
    int penalty = 0;
    int index = PP::kFreshStress;
};

// What t hours of one kind of stress cost now, given the hours already charged.
StressCharge ChargeStress(int t, int charged, StressColumn column) {
    // No stress now costs nothing and puts the index back to PP::kFreshStress, which ends the
    // spell that was being charged.
    if (t <= 0) return {};
    // There are three cases. Up to 178 hours, the table difference is charged. With t 185 and 180
    // already charged, only 5 extra hours count, 1000 in all. With t 180 and 100 charged, the rest
    // of the table from 100 to 178 is added to 2 extra hours, 400.
    long long penalty = 0;
    if (t <= kStressTableHours)
        penalty = StressStep(t, charged, column);
    else if (charged > kStressIndexTail)
        penalty = BeyondTable(static_cast<long long>(t) - charged);
    else
        penalty = StressStep(kStressTableHours, charged, column) + BeyondTable(static_cast<long long>(t) - kStressTableHours);
    // The index becomes t, so asking again with the same t costs 0 and a longer spell pays only
    // for its additional hours.
    return {IntUtil::Saturate(penalty), t};
}

double HoursBetween(const DateTime& from, const DateTime& to) {
    // Keeps fractions, so 90 minutes give 1.5, and is negative when from lies after to.
    return static_cast<double>(to.Ticks() - from.Ticks()) / static_cast<double>(TimeSpan::TicksPerHour);
}

// The instant whole hours before now; the calendar's first instant when that lies before it.
DateTime HoursBefore(const DateTime& now, int hours) {
    // A negative count is treated as 0, and the upper bound keeps the subtraction from going below
    // tick 0.
    const long long back = std::min<long long>(std::max(hours, 0), now.Ticks() / TimeSpan::TicksPerHour);
    return DateTime(now.Ticks() - back * TimeSpan::TicksPerHour, now.Kind());
}

// How long the dish (or bottle) has been empty, and whether the item ran out during the absence.
struct RunOut {
    int after = 0;
    // ts carries the moment the item ran out only while this is true; otherwise it keeps its
    // default and must not be stored.
    bool ranOut = false;
    DateTime ts;
};

RunOut HoursWithout(GAD::ITID item, const DateTime& ts, double effectHours, float awayHours, const DateTime& now) {
    RunOut out;
    const double since = HoursBetween(ts, now);
    // For an empty dish the stamp is the moment it became empty, so the whole time since then
    // counts. A stamp in the future leaves after at 0.
    if (item == GAD::ITID::none) {
        if (since > 0.0) out.after = FloorToInt(since);
        return out;
    }
    // The item was given before the absence began and its effect ended during it.
    if (!(awayHours > effectHours) || !(since > awayHours)) return out;
    // An effect of 8 hours and an absence of 12.5 give 4 hours without the item, if it was given
    // before the absence. The stamp becomes now minus 4 hours, so a call 3 hours later finds 7
    // hours since then and charges only those beyond 4. The negated tests above also return early
    // when awayHours is not a number.
    out.after = std::max(FloorToInt(awayHours - effectHours), 0);
    out.ranOut = true;
    out.ts = HoursBefore(now, out.after);
    return out;
}

// An effect-hours lookup that gives no number counts as no effect at all.
double EffectHours(double hours) { return std::isfinite(hours) ? hours : 0.0; }

int Droppings(float awayHours, int toiletnum) {
    // One dropping for each three full hours: 10 hours away with 2 already there give 3 + 2 = 5,
    // and 40 hours give 13, held to 10.
    const long long fresh = GAD::TruncToInt(awayHours / 3.0f);
    return static_cast<int>(std::clamp<long long>(fresh + toiletnum, 0, kMaxDroppings));
}

} // namespace closeness_rules
} // namespace

// Expects rows in rising order of points. With points 0, 100 and 250 for levels 1, 2 and 3, a
// closeness of 100 or 120 gives 2, a negative one gives 1, and 300 passes every row and gives 3
// through best. An empty table gives INT_MIN, which matches no row in later lookups.
int LogicUtil::CalcClosenessLevel(int closeness, std::span<const GAD::closeness> rows) {
    const double p = closeness;
    int best = INT_MIN;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!GAD::IsSet(rows[i].point)) continue;
        if (rows[i].point > p) return GAD::TruncToInt(rows[i].level);
        if (i + 1 < rows.size()) {
            const GAD::closeness& next = rows[i + 1];
            // best keeps the highest level behind a passed row, for values beyond the last point.
            if (GAD::IsSet(next.level) && next.level > best) best = GAD::TruncToInt(next.level);
            if (p < next.point) return GAD::TruncToInt(rows[i].level);
        }
    }
    return best;
}

int LogicUtil::GetClosenessLevel() { return CalcClosenessLevel(closeness_rules::Record().closeness()); }

// Reads the level kept in the record, which can differ from the one GetClosenessLevel works out
// from the present points.
int LogicUtil::GetUserClosenessLevel() { return closeness_rules::Record().closenessLevel(); }

const GAD::closeness* LogicUtil::GetClosenessData(int level, std::span<const GAD::closeness> rows) {
    // Levels are compared after rounding, and the first match wins. The pointer refers into rows,
    // so it is valid only as long as they are.
    for (const GAD::closeness& row : rows)
        if (GAD::IsSet(row.level) && GAD::RoundToInt(row.level) == level) return &row;
    return nullptr;
}

GAD::RGroup LogicUtil::GetRGroup() { return GetRgroup_by_closenesspoint(closeness_rules::Record().closeness()); }

GAD::HIcon LogicUtil::GetHIcon() {
    const GAD::closeness* row = GetClosenessData(GetClosenessLevel());
    return row ? row->icon : GAD::HIcon::none;
}

GAD::RGroup LogicUtil::GetUserRGroup() {
    const GAD::closeness* row = GetClosenessData(GetUserClosenessLevel());
    return row ? row->group : GAD::RGroup::none;
}

GAD::RGroup LogicUtil::GetBestRGroup() {
    PP& pp = closeness_rules::Record();
    // This is not a pure query: the closeness setter runs with the present value before
    // CLOSENESS_BEST is read.
    pp.set_closeness(pp.closeness());
    return GetRgroup_by_closenesspoint(SettingsSaves::CLOSENESS_BEST());
}

// Points go to a level, the level to its row, the row to its group; a level without a row ends as
// none.
GAD::RGroup LogicUtil::GetRgroup_by_closenesspoint(int closeness) {
    const GAD::closeness* row = GetClosenessData(CalcClosenessLevel(closeness));
    return row ? row->group : GAD::RGroup::none;
}

int LogicUtil::GetClosenessPointByLevel(int level) {
    for (const GAD::closeness& row : GAD::m_closeness)
        if (row.level == level) return GAD::TruncToInt(row.point);
    // Also the answer for an unknown level, so 0 alone does not prove that a row exists.
    return 0;
}

int LogicUtil::GetClosenessByAct(GAD::EAct act, std::span<const GAD::get_closeness> rows) {
    for (const GAD::get_closeness& row : rows)
        if (row.act == act) return GAD::RoundToInt(row.plus_rp_02);
    // An act without a row earns nothing, so callers can add the result unchecked.
    return 0;
}

int LogicUtil::GetFriendshipCloseness(GAD::RGroup group) {
    for (const GAD::get_friendship_closeness& row : GAD::m_get_friendship_closeness)
        if (row.group == group) return GAD::TruncToInt(row.plus_rp_03);
    return 0;
}

int LogicUtil::GetConisByAct(GAD::EAct act, std::span<const GAD::coin> rows) {
    for (const GAD::coin& row : rows)
        if (row.act == act) return GAD::RoundToInt(row.get_coin);
    // Unlike the closeness lookups, an act without a row gives INT_MIN, which callers must test
    // for before adding it to a wallet.
    return INT_MIN;
}

// Tries points in steps of 100 and returns the first that falls in the group, so the answer can
// lie up to 99 points above the group's true start. A group that is never hit costs the whole scan
// and gives 0.
int LogicUtil::GetClosenesspoint_by_group(GAD::RGroup group) {
    constexpr int kFirst = PP::kClosenessMin;
    constexpr int kBelow = 7938720;
    constexpr int kStep = 100;
    for (int p = kFirst; p < kBelow; p += kStep)
        if (GetRgroup_by_closenesspoint(p) == group) return p;
    return 0;
}

// Charges an absence of the given hours. It updates food, water, gauges and stress indexes in the
// record, but not closeness or the droppings: the change is returned and the new count goes out
// through toiletnum, both for the caller to apply.
int LogicUtil::CalcClosenessFromLeaveTime2(float hours, int& minus_hungry, int& minus_thirsty, int& minus_dirty,
                                           int& toiletnum) {
    using namespace closeness_rules;
    minus_hungry = minus_thirsty = minus_dirty = toiletnum = 0;
    PP& pp = Record();
    const DateTime now = GameTime::now();

    const RunOut food = HoursWithout(pp.food(), pp.foodts(),
                                     EffectHours(LogicItemUtil::geteffect_food_h(pp.food())), hours, now);
    // The stress index goes to 0 before ChargeStress reads it below, so a dish that has just run
    // out is charged from its first empty hour and not against an older spell.
    if (food.ranOut) {
        pp.set_food(GAD::ITID::none);
        pp.set_foodts(food.ts);
        pp.set_food_stress_index(0);
        pp.set_hunger(0.0f);
    }
    const RunOut water = HoursWithout(pp.water(), pp.waterts(),
                                      EffectHours(LogicItemUtil::geteffect_water_h(pp.water())), hours, now);
    if (water.ranOut) {
        pp.set_water(GAD::ITID::none);
        pp.set_waterts(water.ts);
        pp.set_water_stress_index(0);
        pp.set_thirsty(0.0f);
    }
    const int dirtyIndex = pp.dirty_stress_index();
    // Dirt adds up over absences, because its index holds the hours so far: index 5 and 3.7 hours
    // away give 8, charged as the step from 5 to 8. A negative index counts as 0 hours.
    const int dirtHours = IntUtil::Saturate(static_cast<long long>(FloorToInt(hours)) + std::max(dirtyIndex, 0));

    const StressCharge hungry = ChargeStress(food.after, pp.food_stress_index(), StressColumn::hungry);
    pp.set_food_stress_index(hungry.index);
    minus_hungry = hungry.penalty;

    const StressCharge thirsty = ChargeStress(water.after, pp.water_stress_index(), StressColumn::thirsty);
    pp.set_water_stress_index(thirsty.index);
    minus_thirsty = thirsty.penalty;

    toiletnum = Droppings(hours, pp.toiletnum());

    // Happens when the absence is negative, for example -0.5 hours, which floors to -1, with no
    // dirt hours to balance it. The index starts afresh and minus_dirty stays 0.
    if (dirtHours < 0) {
        Debug::LogError("{BF6F1F72-DBFF-40F4-B9E0-734194DDE734}");
        pp.set_dirty_stress_index(PP::kFreshStress);
    } else {
        // The index moves on even when there are no droppings and the penalty is not subtracted
        // below, so those hours are not charged later.
        const StressCharge dirty = ChargeStress(dirtHours, dirtyIndex, StressColumn::dirty);
        pp.set_dirty_stress_index(dirty.index);
        minus_dirty = dirty.penalty;
    }

    // Summed in long long, because up to three int-sized penalties could exceed the int range
    // before the final Saturate.
    long long change = -static_cast<long long>(minus_hungry) - minus_thirsty;
    // Dirt costs only while droppings lie in the cage.
    if (toiletnum >= 1) change -= minus_dirty;
    return IntUtil::Saturate(change);
}

int LogicUtil::AddCloseness(int closeness, long long change) {
    constexpr long long kLimit = 1LL << 40;  // far beyond the int range, and safe to add
    // Bounding change first keeps the sum from overflowing and alters no result, since anything
    // that large ends at the int limit anyway: 2000000000 plus 500000000 gives 2147483647.
    return IntUtil::Saturate(closeness + std::clamp(change, -kLimit, kLimit));
}

// ---- Items named by their text ----

namespace {

const GAD::item_data* NamedItem(const std::string& name) { return LogicItemUtil::Find_item(LogicUtil::get_item_id(name)); }

bool InPriceGroup(const std::string& name, GAD::PGroup group) {
    const GAD::item_data* row = NamedItem(name);
    // A name without an item row belongs to no price group, so the coin, ticket and free tests can
    // all be false.
    return row && row->price_group == group;
}

} // namespace

// An unknown text becomes ITID::none, and the functions below then work with that item.
GAD::ITID LogicUtil::get_item_id(const std::string& name) { return EnumUtil::TryParse(name, GAD::ITID::none); }

ItemType LogicUtil::check_type(const std::string& name) { return LogicItemUtil::check_type(get_item_id(name)); }

void LogicUtil::add_effect(const std::string& name) { LogicItemUtil::add_effect(get_item_id(name)); }

bool LogicUtil::Is_coin_item(const std::string& name) { return InPriceGroup(name, GAD::PGroup::coin); }

bool LogicUtil::Is_ticket_item(const std::string& name) { return InPriceGroup(name, GAD::PGroup::ticket); }

bool LogicUtil::Is_free_item(const std::string& name) { return InPriceGroup(name, GAD::PGroup::free); }

int LogicUtil::get_price(const std::string& name) {
    const GAD::item_data* row = NamedItem(name);
    // -1 marks a name without a row, which keeps it apart from a price of 0.
    return row ? GAD::TruncToInt(row->price) : -1;
}

void LogicUtil::PelletClamp() {
    PP* pp = G::pp();
    // Does nothing while the hub has no record, so it may be called before one exists.
    if (!pp) return;
    // A missing pellet row gives a negative limit: then no pellets may be held.
    const int limit = std::max(0, LogicItemUtil::getbuy_protect_pellet());
    // std::clamp requires a lower bound no greater than the upper one, which the max with 0
    // ensures. With a limit of 50, a count of 70 becomes 50 and -2 becomes 0.
    pp->set_numof_pellet(std::clamp(pp->numof_pellet(), 0, limit));
}

/*
 * Keeps one record for each of the two animal types in G::pplist, while the values of the type
 * being raised live in the key store behind PP. ExchangePP copies the live values into their
 * record, then restores the other type's record or starts that type in its tutorial, and rolls
 * everything back on an exception. Records travel to the key table as Base64 of INI text, and the
 * texts last seen there are remembered so that a save does not overwrite newer ones. A routine
 * spread over frames prepares the start parameters and uses the same exchange to set up both
 * types.
 */
#include "model/PPList.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/Routine.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/GuidUtil.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/Base64Util.h"
#include "util/DateTimeUtil.h"
#include "util/EnumUtil.h"
#include "util/IniEscape.h"
#include "util/IniUtil.h"
#include "util/IntUtil.h"
#include "util/ParseUtil.h"
#include "util/StringUtil.h"

namespace {

// The entry of an animal type in G::pplist; none for a type that has none.
std::optional<std::size_t> EntryOf(AnimalType type) {
    // The numbers tie three things together: the position in G::pplist, PPLIST_0 and PPLIST_1.
    // Swapping them would load stored records into the wrong entry.
    if (type == AnimalType::HAMSTER) return 0;
    if (type == AnimalType::JUNGARIAN) return 1;
    return std::nullopt;
}

// Needs a live record, as the pointer is dereferenced untested; the functions that can run without
// one test G::pp() themselves.
PP& Live() { return *G::pp(); }

// Lists the record fields written encoded; records read without it as before.
constexpr const char* kEscapedKey = "escaped";

// --- Record text: the writers and readers of one field's value.

std::string IntText(int v) { return std::to_string(v); }
std::string BoolText(bool v) { return v ? "True" : "False"; }
std::string DateText(const DateTime& v) { return DateTimeUtil::ToStoreString(v); }

// The friend list is an INI text of its own. Base64 keeps its lines from being taken for lines of
// the record around it, and a failed encoding becomes empty text, which reads back as no friends.
std::string FriendsText(const std::vector<FriendList::Item>& list) {
    return Base64Util::Encode(FriendList::MakeIni(list)).value_or("");
}

std::string SlotsText(const std::vector<SP::Item>& slots) { return Base64Util::Encode(SP::MakeIni(slots)).value_or(""); }

// The INI text of a record's table. A value the format cannot hold as it is (a typed name
// "@@@", say) is written encoded; a field the writer still refuses is left out, so that it reads
// back as its missing-key value, instead of the whole record failing to be written.
std::string WritableOutput(IniTable table) {
    // The table was passed by value, so the encoding here and the erasing below leave the caller's
    // copy alone.
    IniEscape::EscapeTable(table, kEscapedKey);
    try {
        return IniUtil::MakeOutput(table, "\n");
    } catch (const std::runtime_error&) {
    }
    for (auto it = table.begin(); it != table.end();) {
        try {
            // The output is thrown away; writing a table of this single field only shows whether
            // the writer refuses it. If just the name is refused, the name is dropped and the
            // other fields survive.
            IniUtil::MakeOutput(IniTable{*it}, "\n");
            ++it;
        } catch (const std::runtime_error&) {
            Debug::LogError("Unexpected! {9E3A51C4-27B8-4D6F-A0E2-5C8B7F1D3A64} A record field cannot be stored: " +
                            it->first);
            // Erase hands back the next position, so the loop must not advance in this branch.
            it = table.erase(it);
        }
    }
    // This last attempt is not guarded: an exception here reaches the caller, and during an
    // exchange it triggers the rollback in ExchangePP.
    return IniUtil::MakeOutput(table, "\n");
}

// Reads the fields of one record's table; each getter leaves the field alone when its key is
// missing or its value does not read.
class FieldReader {
public:
    // Only a reference is kept, so the table has to outlive the reader; passing a temporary would
    // leave it dangling.
    explicit FieldReader(const IniTable& table) : m_table(table) {}

    // An empty value counts as missing, so a field written as empty text reads back as whatever
    // default the record held before the read.
    std::optional<std::string> Text(const char* key) const {
        auto v = IniUtil::GetValueFromHashtable(key, m_table);
        if (v && v->empty()) return std::nullopt;
        return v;
    }
    void Read(const char* key, std::string& out) const {
        if (auto v = Text(key)) out = std::move(*v);
    }
    void Read(const char* key, int& out) const {
        const auto v = Text(key);
        if (!v) return;
        const auto n = ParseUtil::TryParseInteger(*v);
        // The range is tested before narrowing: 3000000000 would not fit an int and leaves the
        // field at its default instead of turning into another number.
        if (n && *n >= INT_MIN && *n <= INT_MAX) out = static_cast<int>(*n);
    }
    void Read(const char* key, bool& out) const {
        // The present value is passed along as the fallback, here and in the date and enum
        // readers, so defaults have to be in the record before it is read.
        if (const auto v = Text(key)) out = ParseUtil::ParseBool(*v, out);
    }
    void Read(const char* key, DateTime& out) const {
        if (const auto v = Text(key)) out = DateTimeUtil::Parse(v, out);
    }
    template <NamedEnum E>
    void ReadEnum(const char* key, E& out) const {
        if (const auto v = Text(key)) out = EnumUtil::TryParse(*v, out);
    }

private:
    const IniTable& m_table;
};


std::vector<FriendList::Item> ReadFriends(const std::optional<std::string>& base64) {
    if (!base64) return {};
    // Text that does not decode or parse gives an empty list and does not make the whole record
    // unreadable.
    return FriendList::ParseIni(Base64Util::Decode(base64)).value_or(std::vector<FriendList::Item>{});
}

// The roster read into subcage_max slots (1 to SP::kMaxSlots); one empty slot when it does not read.
std::vector<SP::Item> ReadSlots(const std::optional<std::string>& base64, int subcage_max) {
    const auto text = Base64Util::Decode(base64);
    // The stored count is limited before it sizes the vector: 0 or -3 gives one slot, and a huge
    // count is cut to SP::kMaxSlots, so damaged text cannot ask for an enormous allocation.
    std::vector<SP::Item> slots(static_cast<std::size_t>(std::clamp(subcage_max, 1, SP::kMaxSlots)));
    // A roster that fails falls back to one slot whatever subcage_max said, and slots already
    // filled by the failed parse are dropped.
    if (!text || !SP::MakeItemList(*text, slots)) return std::vector<SP::Item>(1);
    return slots;
}

// The date moved by the span; an ordinary log line and none when it would leave the range.
std::optional<DateTime> Shifted(const DateTime& date, const TimeSpan& span, const std::string& logHead,
                                const std::string& logAnimal) {
    try {
        // Date arithmetic past the supported range throws; the catch turns that into an empty
        // result, and ShiftDates then keeps the old date.
        return date.Add(span);
    } catch (const std::exception& e) {
        Debug::Log(logHead + e.what() + logAnimal + " date=" + DateText(date) +
                   "savespan=" + std::to_string(span.Days()));
        return std::nullopt;
    }
}

// --- Parameter initialisation.

// Runs the satiety machine's start-parameter request and waits, a frame at a time, for its
// callback. It waits for the machine to exist and for a request already in hand to be answered,
// so that neither request is lost.
engine::Routine RunSatietyInit() {
    while (!LogicManpukuParamControl::V || LogicManpukuParamControl::V->m_reqcb) co_await engine::NextFrame{};
    // The flag is shared between this routine and the callback, so it stays valid for whichever of
    // the two is destroyed last.
    auto done = std::make_shared<bool>(false);
    // The request and its callback are set with no wait between them, so no other routine can run
    // in the middle and see one without the other.
    LogicManpukuParamControl::V->m_req = LogicManpukuParamControl::Mode::init;
    LogicManpukuParamControl::V->m_reqcb = [done] { *done = true; };
    while (!*done) co_await engine::NextFrame{};
}

// The feeding state the initialisation of a second animal type must not take from the player.
struct FeedingState {
    // Take fills these members by position, so their order here must match the order of its list.
    // Two neighbours of the same type, such as hunger and thirsty, would swap without a compiler
    // error.
    float hunger;
    float thirsty;
    GAD::ITID food;
    DateTime foodts;
    GAD::ITID water;
    DateTime waterts;
    DateTime calcmanpukuts;

    static FeedingState Take(const PP& pp) {
        // The values are copied out and not referenced, because the initialisation overwrites the
        // entries they come from. The calculation stamp comes from SettingsSaves, as PP has no
        // accessor for it.
        return {pp.hunger(), pp.thirsty(), pp.food(), pp.foodts(), pp.water(), pp.waterts(),
                SettingsSaves::CALCMANPUKUTS()};
    }
    void PutBack(PP& pp) const {
        pp.set_hunger(hunger);
        pp.set_thirsty(thirsty);
        pp.set_food(food);
        pp.set_foodts(foodts);
        pp.set_water(water);
        pp.set_waterts(waterts);
        SettingsSaves::set_CALCMANPUKUTS(calcmanpukuts);
    }
};

// Does its work only in the tutorial; in another play mode it goes straight to raising the done
// flag. The test for a record in PLAY tells a first game from a second hamster joining a running
// one.
engine::Routine ParameterInit() {
    if (G::play_mode() == PlayMode::TUTORIAL) {
        if (!PPList::HasPlayModeInWhich()) {
            // A first game: both types are set up, each in its tutorial, the golden hamster live.
            co_await RunSatietyInit();
            // The type is set explicitly because ExchangePP refuses a change to the type already
            // live. The first exchange stores the golden hamster in tutorial mode and starts the
            // djungarian; the second does the reverse, so the golden hamster ends up live and both
            // records exist.
            Live().set_animal_type(AnimalType::HAMSTER);
            PPList::ExchangePP(AnimalType::JUNGARIAN);
            co_await RunSatietyInit();
            Live().set_animal_type(AnimalType::JUNGARIAN);
            PPList::ExchangePP(AnimalType::HAMSTER);
        } else {
            // A new hamster of the other type while a game is in progress.
            const FeedingState kept = FeedingState::Take(Live());
            // Feeding entries are shared by both types, so the start values written during this
            // wait would refill or empty the dish of the game in progress; PutBack undoes that.
            co_await RunSatietyInit();
            kept.PutBack(Live());
        }
    }
    // Raised last, after the waits and exchanges, so code that polls the flag does not go on with
    // half-prepared records.
    PPList::m_parameterInit_done = true;
}

}  // namespace

// Null covers a type without an entry, a list not loaded, a list too short and an empty entry. The
// pointer is shared with the list, so a change made through it changes the record itself.
std::shared_ptr<PPList::Item> PPList::GetItem(AnimalType type) {
    const auto entry = EntryOf(type);
    if (!entry || !G::pplist || *entry >= G::pplist->size()) return nullptr;
    return (*G::pplist)[*entry];
}

std::shared_ptr<PPList::Item> PPList::GetBehindCageItem() {
    const PP* pp = G::pp();
    // Without a live record the type is taken from the settings. Any live type other than HAMSTER,
    // none included, leads to the golden hamster's record.
    const bool goldenLive = (pp ? pp->animal_type() : SettingsSaves::animalType()) == AnimalType::HAMSTER;
    return GetItem(goldenLive ? AnimalType::JUNGARIAN : AnimalType::HAMSTER);
}

// Looks at the records and not at the live play mode; the mode of the live type counts here once
// StoreLive has copied it into its record.
bool PPList::HasPlayModeInWhich() {
    for (AnimalType type : {AnimalType::HAMSTER, AnimalType::JUNGARIAN}) {
        const auto item = GetItem(type);
        if (item && item->playMode == PlayMode::PLAY) return true;
    }
    return false;
}

// The order is the point: the live values are put in their record before Restore or StartAfresh
// overwrites them, and the save comes after both records and the roster are written. A false
// result means the type did not change, though the save at the top has already happened.
bool PPList::ExchangePP(AnimalType type) {
    PlayerPrefsUtil::Save();
    PP& pp = Live();
    // none, and any value that is no animal type, has no record to change to.
    const auto wantedEntry = EntryOf(type);
    // An exchange to the live type must stop here: in tutorial mode it would store the record and
    // then start it afresh, losing its friends and roster.
    if (!wantedEntry || type == pp.animal_type()) return false;
    // Creates two empty entries, so a first exchange has a place for each type.
    if (!G::pplist || G::pplist->empty()) G::pplist.emplace(2);
    // Both entries are indexed below, so a list of another length is refused before anything is
    // changed.
    if (G::pplist->size() != 2) {
        Debug::LogError("{C7EC7070-456C-48B4-917A-77D44971D1F1}");
        return false;
    }
    const auto liveEntry = EntryOf(pp.animal_type());
    if (!liveEntry) {
        Debug::LogError("{3AB0E359-1A1C-4583-9528-796CFC5D7510}");
        return false;
    }
    // Taken once the list is known to exist, because Take dereferences it, and before the first
    // write, so that the rollback has the untouched state.
    const ExchangeState before = ExchangeState::Take();
    try {
        // A reference to the list's own pointer, so a record created on the next line lands in the
        // list. An existing record is filled in place and its holders see the new values.
        auto& stored = (*G::pplist)[*liveEntry];
        if (!stored) stored = std::make_shared<Item>();
        StoreLive(*stored);

        // A record still in tutorial mode never reached play, so that type begins again instead of
        // being restored.
        const std::shared_ptr<Item> wanted = (*G::pplist)[*wantedEntry];
        if (wanted && wanted->playMode != PlayMode::TUTORIAL)
            Restore(*wanted);
        else
            StartAfresh(type);
        // Friends, records and roster go to the key table first, and one save then stores them
        // together.
        FriendList::Save();
        CreateSaveData();
        G::sp().PlayerPrefsSave();
        PlayerPrefsUtil::Save();
    } catch (const std::exception&) {
        // All or nothing: the live type, the records and the key table are as they were, and
        // so are the stored copies that a save on the way may have written.
        before.PutBack();
        PlayerPrefsUtil::Save();
        Debug::LogError("Unexpected! {6A1F3D88-2B47-4C9E-B05D-7E93A1C4F2D6} The change of animal type failed; "
                        "nothing was changed.");
        return false;
    }
    return true;
}

PPList::ExchangeState PPList::ExchangeState::Take() {
    ExchangeState s;
    s.table = PlayerPrefsUtil::table();
    // Copies the record values, not the pointers: StoreLive edits the record in place, and a
    // copied pointer would show the edited one. An empty entry is kept as nullopt so that it can
    // be emptied again.
    for (const auto& item : *G::pplist) s.records.push_back(item ? std::optional<Item>(*item) : std::nullopt);
    s.friends = G::friend_list;
    s.friendMax = G::friend_list_max;
    s.slots = G::sp().m_itemlist;
    s.storedText0 = s_storedText0;
    s.storedText1 = s_storedText1;
    return s;
}

void PPList::ExchangeState::PutBack() const {
    PlayerPrefsUtil::SetTable(table);
    // In place, so that holders of a record see it as it was.
    for (std::size_t i = 0; i < records.size() && i < G::pplist->size(); ++i) {
        auto& item = (*G::pplist)[i];
        if (!records[i])
            item.reset();
        else if (item)
            *item = *records[i];
        else
            item = std::make_shared<Item>(*records[i]);
    }
    G::friend_list = friends;
    G::friend_list_max = friendMax;
    G::sp().m_itemlist = slots;
    // The remembered texts go back together with the table they were read from. If they did not
    // match it, WriteBeforeSave would take the table for a newer one and stop writing the records.
    s_storedText0 = storedText0;
    s_storedText1 = storedText1;
}

// The live type is credited twice, in the key store and in its record, so readers of either see
// the gain; the other type has only its record. With the golden hamster live at 100, a record of
// 80 and 20 points, the results are 120 and 100. The sums saturate instead of overflowing.
void PPList::GiveCloseness(AnimalType type, int points) {
    PP* pp = G::pp();
    if (pp && type == pp->animal_type()) pp->set_closeness(IntUtil::AddSaturated(pp->closeness(), points));
    if (const auto item = GetItem(type)) item->closeness = IntUtil::AddSaturated(item->closeness, points);
}

TimeSpan PPList::GetLeaveSpan(AnimalType type) {
    const PP* pp = G::pp();
    const AnimalType live = pp ? pp->animal_type() : SettingsSaves::animalType();
    // The live type's stamp is taken from the key store, since its record is refreshed only when
    // StoreLive runs and would give too long a span.
    if (type == live) return GameTime::now() - SettingsSaves::LATESTTIMESTAMP();
    const auto item = GetItem(type);
    // No record, or a type still in its tutorial, counts as no time away. Otherwise a stamp of
    // 10:00 read at 13:30 gives three and a half hours.
    if (!item || item->playMode == PlayMode::TUTORIAL) return TimeSpan::Zero();
    return GameTime::now() - item->LATESTTIMESTAMP;
}

// Moves the dates of the stored records by the span and rewrites their texts in the key table; the
// live values behind PP are not touched, and saving is left to the caller.
void PPList::CloudSave_RestoreWork(const TimeSpan& span) {
    for (AnimalType type : {AnimalType::HAMSTER, AnimalType::JUNGARIAN}) {
        const auto item = GetItem(type);
        if (item && item->playMode != PlayMode::TUTORIAL) ShiftDates(*item, span);
    }
    CreateSaveData();
}

void PPList::ShiftDates(Item& item, const TimeSpan& span) {
    const DateTime notSet = DateTime::MinValue();
    const std::string animal = " animal=" + EnumUtil::ToString(item.animalType);
    // The minimum date-time marks a date that is not set; shifting it by three days would turn the
    // marker into a real date.
    if (item.date > notSet) {
        // An empty result means the shifted date left the range, and the old one stays. With a
        // span of three days, 2024-01-10 becomes 2024-01-13.
        if (auto d = Shifted(item.date, span, "{C00FE6F5-5DC7-4717-9882-A411AFE35855}", animal)) item.date = *d;
    }
    if (item.cur_koham_form != KohamForm::none) {
        if (item.cur_koham_date > notSet) {
            if (auto d = Shifted(item.cur_koham_date, span, "{07FDA38C-BC55-450E-ACF8-86BEFA461BDA}", ""))
                item.cur_koham_date = *d;
        }
        // The date of becoming a child is moved for these two stages only; in the others it is
        // left as it is.
        const bool child =
            item.cur_koham_form == KohamForm::child || item.cur_koham_form == KohamForm::doping_child;
        if (child && item.cur_koham_childdate > notSet) {
            if (auto d = Shifted(item.cur_koham_childdate, span, "{B60E8249-1C40-4E39-B90B-0B2B52B002F6}", ""))
                item.cur_koham_childdate = *d;
        }
    }
    // The roster is shifted whether or not there is a child, so this call stays outside the test
    // above.
    SP::CloudSave_RestoreWork_for_PPListItem(item.subcage_list, span);
}

void PPList::ParameterInit_start() {
    // Lowered before the routine starts, so a result from an earlier run is not mistaken for this
    // one. Without a host it stays false.
    m_parameterInit_done = false;
    if (!G::mono) {
        Debug::LogError("Unexpected! {4D7B2E91-6A3C-4F08-B5D2-8E1F0C6A9B37} No routine host for the parameter initialisation.");
        return;
    }
    G::mono->StartRoutine(ParameterInit());
}

// Fills a record from the live values and is the mirror of Restore. A new field has to be added
// here, in Restore, in makeIni and in makeItem, or it is lost at an exchange or at a reload.
void PPList::StoreLive(Item& item) {
    const PP& pp = Live();
    const SP& roster = G::sp();
    item.animalType = pp.animal_type();
    item.playMode = G::play_mode();
    item.name = pp.name();
    item.sex = pp.sex();
    item.uuid = pp.uuid();
    item.ham_type = pp.ham_type();
    item.ham_skin = pp.ham_skin();
    item.parent_male = pp.parent_male();
    item.parent_female = pp.parent_female();
    item.date = pp.date();
    item.closeness = pp.closeness();
    item.closenessLevel = pp.closenessLevel();
    item.eventlistini = SettingsSaves::EVENTGETLISTINI().value_or("");
    item.eventlistini_child = SettingsSaves::EVENTGETLISTINI_CHILD().value_or("");
    item.eventlistini_family = SettingsSaves::EVENTGETLISTINI_FAMILY().value_or("");
    // A friend list that was not loaded is stored as an empty one, so a record has no third state
    // between friends and none.
    item.friend_list = G::friend_list.value_or(std::vector<FriendList::Item>{});
    item.friend_max = G::friend_list_max;
    item.subcage_list = roster.m_itemlist;
    item.subcage_max = roster.Size();
    // SUBCAGE_ITEMMAX keeps the record's own value: the restore takes the larger of it and the slots.
    item.LATESTTIMESTAMP = SettingsSaves::LATESTTIMESTAMP();
    item.cur_koham_name = pp.cur_koham_name();
    item.cur_koham_sex = pp.cur_koham_sex();
    item.cur_koham_date = pp.cur_koham_date();
    item.cur_koham_childdate = pp.cur_koham_childdate();
    item.cur_koham_skin = pp.cur_koham_skin();
    item.latest_koham_skin = pp.latest_koham_skin();
    item.cur_koham_form = pp.cur_koham_form();
    item.cur_koham_spous = pp.cur_koham_spous();
    item.cur_koham_parent_male = pp.cur_koham_parent_male();
    item.cur_koham_parent_female = pp.cur_koham_parent_female();
    item.TUTORIAL_ADV_CAFE_STATUS_INT = SettingsSaves::TUTORIAL_ADV_CAFE_STATUS_INT();
    item.KOHAMU_EVENT_STATUS_INT = SettingsSaves::KOHAMU_EVENT_STATUS_INT();
    item.num_of_birth = pp.num_of_birth();
    item.num_of_adult_ceremony = pp.num_of_adult_ceremony();
    item.toiletnum = pp.toiletnum();
    item.TOILETSINPOS = SettingsSaves::TOILETSINPOS();
    // A cage without a stored name is recorded as "a", so the restored entry has a name.
    item.CAGENAME = SettingsSaves::CAGENAME().value_or("a");
    item.TOKITOMERU_ADDDAYS = SettingsSaves::TOKITOMERU_ADDDAYS();
    item.CUR_ADULTCELEMONY_POSTPHONE = SettingsSaves::CUR_ADULTCELEMONY_POSTPHONE();
    item.ADULTCELEMONY_POSTONE_DATE = SettingsSaves::ADULTCELEMONY_POSTONE_DATE();
    item.LATEST_NEW_ARRIVAL_EVENT_GROUP = SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP();
    item.CLOSENESS_BEST = SettingsSaves::CLOSENESS_BEST();
}

// Writes a record over the live values in the key store, so whatever was live must have gone
// through StoreLive first. Nothing is saved here; ExchangePP does that once the rest is written.
void PPList::Restore(const Item& item) {
    PP& pp = Live();
    pp.set_animal_type(item.animalType);
    G::set_play_mode(item.playMode);
    pp.set_name(item.name);
    pp.set_sex(item.sex);
    pp.set_uuid(item.uuid);
    pp.set_ham_type(item.ham_type);
    pp.set_ham_skin(item.ham_skin);
    pp.set_parent_male(item.parent_male);
    pp.set_parent_female(item.parent_female);
    pp.set_date(item.date);
    // Setting the closeness can raise the best value but not lower it, so the best is written
    // afterwards. If the type left behind had a best of 5000 and this record holds 300 with a best
    // of 400, the first call leaves 5000 and the second sets 400.
    pp.set_closeness(item.closeness);
    // The best closeness is the record's own, also when it is below the type left behind.
    SettingsSaves::SET_CLOSENESS_BSET(item.CLOSENESS_BEST);
    pp.set_closenessLevel(item.closenessLevel);
    SettingsSaves::set_EVENTGETLISTINI(item.eventlistini);
    SettingsSaves::set_EVENTGETLISTINI_CHILD(item.eventlistini_child);
    SettingsSaves::set_EVENTGETLISTINI_FAMILY(item.eventlistini_family);
    G::friend_list = item.friend_list;
    G::friend_list_max = item.friend_max;
    G::sp().m_itemlist = item.subcage_list;
    // The larger number wins, so no restored slot lies beyond the maximum: a maximum of 3 with
    // five slots gives 5, and 8 with five slots stays 8.
    SettingsSaves::set_SUBCAGE_ITEMMAX(std::max(item.SUBCAGE_ITEMMAX, static_cast<int>(item.subcage_list.size())));
    SettingsSaves::set_LATESTTIMESTAMP(item.LATESTTIMESTAMP);
    pp.set_cur_koham_name(item.cur_koham_name);
    pp.set_cur_koham_sex(item.cur_koham_sex);
    pp.set_cur_koham_date(item.cur_koham_date);
    pp.set_cur_koham_childdate(item.cur_koham_childdate);
    pp.set_cur_koham_skin(item.cur_koham_skin);
    pp.set_latest_koham_skin(item.latest_koham_skin);
    pp.set_cur_koham_form(item.cur_koham_form);
    pp.set_cur_koham_spous(item.cur_koham_spous);
    pp.set_cur_koham_parent_male(item.cur_koham_parent_male);
    pp.set_cur_koham_parent_female(item.cur_koham_parent_female);
    SettingsSaves::set_TUTORIAL_ADV_CAFE_STATUS_INT(item.TUTORIAL_ADV_CAFE_STATUS_INT);
    SettingsSaves::set_KOHAMU_EVENT_STATUS_INT(item.KOHAMU_EVENT_STATUS_INT);
    pp.set_num_of_birth(item.num_of_birth);
    pp.set_num_of_adult_ceremony(item.num_of_adult_ceremony);
    // Goes through the PP setter, so a record without droppings also sets the dirt counter to -99.
    pp.set_toiletnum(item.toiletnum);
    SettingsSaves::set_TOILETSINPOS(item.TOILETSINPOS);
    SettingsSaves::set_CAGENAME(item.CAGENAME);
    SettingsSaves::set_TOKITOMERU_ADDDAYS(item.TOKITOMERU_ADDDAYS);
    SettingsSaves::set_CUR_ADULTCELEMONY_POSTPHONE(item.CUR_ADULTCELEMONY_POSTPHONE);
    SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(item.ADULTCELEMONY_POSTONE_DATE);
    // Only raises the stored group: the exchange never lowers it.
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(item.LATEST_NEW_ARRIVAL_EVENT_GROUP);
}

// Puts the live values in a tutorial state for a type that has no playable record. Only the
// entries named here are reset; the others keep what they held. StoreLive must have run before, as
// the lists of the previous type are replaced.
void PPList::StartAfresh(AnimalType type) {
    PP& pp = Live();
    pp.set_animal_type(type);
    G::set_play_mode(PlayMode::TUTORIAL);
    pp.set_name("-none-");
    SettingsSaves::set_EVENTGETLISTINI(std::string());
    SettingsSaves::set_EVENTGETLISTINI_CHILD(std::string());
    SettingsSaves::set_EVENTGETLISTINI_FAMILY(std::string());
    // Makes a list that is present but empty, which differs from the absent list of a state not
    // loaded.
    G::friend_list.emplace();
    G::friend_list_max = 10;
    SettingsSaves::set_SUBCAGE_ITEMMAX(1);
    G::sp().Reset();
    // Needed because ordinary closeness changes only raise the best value; without it the new
    // hamster would inherit the best of the other type.
    SettingsSaves::SET_CLOSENESS_BSET(0);
}

// The key names are the save format and must match those in makeItem letter for letter. A renamed
// key makes records already stored read back with the default for that field.
std::string PPList::makeIni(const Item& item) {
    IniTable t;
    t["animalType"] = EnumUtil::ToString(item.animalType);
    t["playMode"] = EnumUtil::ToString(item.playMode);
    t["name"] = item.name;
    t["sex"] = EnumUtil::ToString(item.sex);
    t["uuid"] = item.uuid;
    t["ham_type"] = EnumUtil::ToString(item.ham_type);
    t["ham_skin"] = item.ham_skin;
    t["parent_male"] = item.parent_male;
    t["parent_female"] = item.parent_female;
    t["date"] = DateText(item.date);
    t["closeness"] = IntText(item.closeness);
    t["closenessLevel"] = IntText(item.closenessLevel);
    t["eventlistini"] = item.eventlistini;
    t["eventlistini_child"] = item.eventlistini_child;
    t["eventlistini_family"] = item.eventlistini_family;
    t["friend_list"] = FriendsText(item.friend_list);
    t["friend_max"] = IntText(item.friend_max);
    t["subcage_list"] = SlotsText(item.subcage_list);
    t["subcage_max"] = IntText(item.subcage_max);
    t["SUBCAGE_ITEMMAX"] = IntText(item.SUBCAGE_ITEMMAX);
    t["LATESTTIMESTAMP"] = DateText(item.LATESTTIMESTAMP);
    t["cur_koham_name"] = item.cur_koham_name;
    t["cur_koham_sex"] = EnumUtil::ToString(item.cur_koham_sex);
    t["cur_koham_date"] = DateText(item.cur_koham_date);
    t["cur_koham_childdate"] = DateText(item.cur_koham_childdate);
    t["cur_koham_skin"] = item.cur_koham_skin;
    t["latest_koham_skin"] = item.latest_koham_skin;
    t["cur_koham_form"] = EnumUtil::ToString(item.cur_koham_form);
    t["cur_koham_spous"] = item.cur_koham_spous;
    t["cur_koham_parent_male"] = item.cur_koham_parent_male;
    t["cur_koham_parent_female"] = item.cur_koham_parent_female;
    t["TUTORIAL_ADV_CAFE_STATUS_INT"] = IntText(item.TUTORIAL_ADV_CAFE_STATUS_INT);
    t["KOHAMU_EVENT_STATUS_INT"] = IntText(item.KOHAMU_EVENT_STATUS_INT);
    t["num_of_birth"] = IntText(item.num_of_birth);
    t["num_of_adult_ceremony"] = IntText(item.num_of_adult_ceremony);
    t["toiletnum"] = IntText(item.toiletnum);
    // An absent list writes no key, so makeItem finds none and leaves the field absent.
    if (item.TOILETSINPOS) t["TOILETSINPOS"] = StringUtil::MakeStringList(*item.TOILETSINPOS);
    t["CAGENAME"] = item.CAGENAME;
    t["TOKITOMERU_ADDDAYS"] = IntText(item.TOKITOMERU_ADDDAYS);
    t["CUR_ADULTCELEMONY_POSTPHONE"] = BoolText(item.CUR_ADULTCELEMONY_POSTPHONE);
    t["ADULTCELEMONY_POSTONE_DATE"] = DateText(item.ADULTCELEMONY_POSTONE_DATE);
    t["LATEST_NEW_ARRIVAL_EVENT_GROUP"] = EnumUtil::ToString(item.LATEST_NEW_ARRIVAL_EVENT_GROUP);
    t["CLOSENESS_BEST"] = IntText(item.CLOSENESS_BEST);
    return WritableOutput(t);
}

std::shared_ptr<PPList::Item> PPList::makeItem(const std::string& text) {
    auto table = IniUtil::TryCreateHashtable(text);
    if (!table) return nullptr;
    // Has to come before the first read, or a name written encoded would appear in its encoded
    // form.
    IniEscape::UnescapeTable(*table, kEscapedKey);
    const FieldReader r(*table);
    auto item = std::make_shared<Item>();
    Item& i = *item;
    const DateTime now = GameTime::now();
    // Defaults for keys a record lacks: a new identity, and now for three dates. They are set
    // before the reads, which replace them only with values that parse. Now as the stamp means a
    // record without one counts as left just this moment.
    i.uuid = GuidUtil::NewGuid();
    i.date = now;
    i.LATESTTIMESTAMP = now;
    i.ADULTCELEMONY_POSTONE_DATE = now;

    r.ReadEnum("animalType", i.animalType);
    r.ReadEnum("playMode", i.playMode);
    r.Read("name", i.name);
    r.ReadEnum("sex", i.sex);
    r.Read("uuid", i.uuid);
    r.ReadEnum("ham_type", i.ham_type);
    r.Read("ham_skin", i.ham_skin);
    r.Read("parent_male", i.parent_male);
    r.Read("parent_female", i.parent_female);
    r.Read("date", i.date);
    r.Read("closeness", i.closeness);
    r.Read("closenessLevel", i.closenessLevel);
    r.Read("eventlistini", i.eventlistini);
    r.Read("eventlistini_child", i.eventlistini_child);
    r.Read("eventlistini_family", i.eventlistini_family);
    i.friend_list = ReadFriends(r.Text("friend_list"));
    // The length of the list is the fallback for a record without friend_max, so the list must be
    // read first. Four friends and no key give 4; a stored 10 then replaces it.
    i.friend_max = static_cast<int>(i.friend_list.size());
    r.Read("friend_max", i.friend_max);
    // Read before the roster, because ReadSlots makes as many slots as this says; in the other
    // order the default would decide the number.
    r.Read("subcage_max", i.subcage_max);
    i.subcage_list = ReadSlots(r.Text("subcage_list"), i.subcage_max);
    r.Read("SUBCAGE_ITEMMAX", i.SUBCAGE_ITEMMAX);
    r.Read("LATESTTIMESTAMP", i.LATESTTIMESTAMP);
    r.Read("cur_koham_name", i.cur_koham_name);
    r.ReadEnum("cur_koham_sex", i.cur_koham_sex);
    r.Read("cur_koham_date", i.cur_koham_date);
    r.Read("cur_koham_childdate", i.cur_koham_childdate);
    r.Read("cur_koham_skin", i.cur_koham_skin);
    r.Read("latest_koham_skin", i.latest_koham_skin);
    r.ReadEnum("cur_koham_form", i.cur_koham_form);
    r.Read("cur_koham_spous", i.cur_koham_spous);
    r.Read("cur_koham_parent_male", i.cur_koham_parent_male);
    r.Read("cur_koham_parent_female", i.cur_koham_parent_female);
    r.Read("TUTORIAL_ADV_CAFE_STATUS_INT", i.TUTORIAL_ADV_CAFE_STATUS_INT);
    r.Read("KOHAMU_EVENT_STATUS_INT", i.KOHAMU_EVENT_STATUS_INT);
    r.Read("num_of_birth", i.num_of_birth);
    r.Read("num_of_adult_ceremony", i.num_of_adult_ceremony);
    r.Read("toiletnum", i.toiletnum);
    if (const auto v = r.Text("TOILETSINPOS")) i.TOILETSINPOS = ParseUtil::ParseIntList(*v, INT_MIN);
    r.Read("CAGENAME", i.CAGENAME);
    r.Read("TOKITOMERU_ADDDAYS", i.TOKITOMERU_ADDDAYS);
    r.Read("CUR_ADULTCELEMONY_POSTPHONE", i.CUR_ADULTCELEMONY_POSTPHONE);
    r.Read("ADULTCELEMONY_POSTONE_DATE", i.ADULTCELEMONY_POSTONE_DATE);
    r.ReadEnum("LATEST_NEW_ARRIVAL_EVENT_GROUP", i.LATEST_NEW_ARRIVAL_EVENT_GROUP);
    r.Read("CLOSENESS_BEST", i.CLOSENESS_BEST);
    return item;
}

namespace {

// The stored form of one entry: Base64 of the record's INI text; empty text for an empty entry.
std::string Encoded(const std::shared_ptr<PPList::Item>& item) {
    // The empty text for an empty entry is what CreateSaveData uses to clear a stored record.
    return item ? Base64Util::Encode(PPList::makeIni(*item)).value_or("") : std::string();
}

}  // namespace

// Writes both texts whatever the key table holds now, and clears both when the list is absent or
// not of length two. WriteBeforeSave is the cautious counterpart, which leaves the table alone in
// those cases.
void PPList::CreateSaveData() {
    const bool two = G::pplist && G::pplist->size() == 2;
    SettingsSaves::set_PPLIST_0(two ? Encoded((*G::pplist)[0]) : std::string());
    SettingsSaves::set_PPLIST_1(two ? Encoded((*G::pplist)[1]) : std::string());
    RememberStoredTexts();
}

void PPList::LoadSaveData() {
    auto decoded = [](const SettingsSaves::Text& stored) -> std::shared_ptr<Item> {
        const auto text = Base64Util::Decode(stored);
        return text ? makeItem(*text) : nullptr;
    };
    // The list has two entries after a load even if neither text was readable; a failed one is
    // null, which GetItem passes on and ExchangePP answers with a fresh start.
    G::pplist.emplace(
        std::vector<std::shared_ptr<Item>>{decoded(SettingsSaves::PPLIST_0()), decoded(SettingsSaves::PPLIST_1())});
    RememberStoredTexts();
}

// Carries changes made to the records in memory, such as closeness given to the type that is not
// live, into the key table. If the text remembered at loading is still there, the new text
// replaces it; if a restored save has put in another, nothing is written and the newer records
// survive.
void PPList::WriteBeforeSave() {
    if (!G::pplist || G::pplist->size() != 2) return;
    // A key table installed since (a loaded or restored save) holds newer records than memory.
    if (SettingsSaves::PPLIST_0() != s_storedText0 || SettingsSaves::PPLIST_1() != s_storedText1) return;
    // An empty entry carries nothing, so it never empties a stored text here.
    if (const auto& golden = (*G::pplist)[0]) SettingsSaves::set_PPLIST_0(Encoded(golden));
    // Each entry is tested on its own, so one missing record does not keep the other from being
    // written.
    if (const auto& djungarian = (*G::pplist)[1]) SettingsSaves::set_PPLIST_1(Encoded(djungarian));
    // Without this the next call would compare with the old texts, find a difference made by its
    // own writing and refuse to write.
    RememberStoredTexts();
}

// Forgets the done flag and the remembered texts but leaves G::pplist as it is.
void PPList::ResetState() {
    m_parameterInit_done = false;
    s_storedText0.reset();
    s_storedText1.reset();
}

// Reads the texts back through the getters instead of keeping what was written, so the later
// comparison sets like against like, even where a getter returns a value in another form than it
// was given.
void PPList::RememberStoredTexts() {
    s_storedText0 = SettingsSaves::PPLIST_0();
    s_storedText1 = SettingsSaves::PPLIST_1();
}

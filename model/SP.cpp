/*
 * Keeps the slots in m_itemlist and their stored text in step. MakeIni turns the slots into INI
 * sections and createSaveString puts them, as Base64, into the settings; loadSaveString goes the
 * other way through MakeItemList and ReadItem. createSaveString only updates the setting, so a
 * change is complete once PlayerPrefsUtil::Save has followed it, as in Register and Excahnge. The
 * slot count is a setting of its own, which Reset uses to size the roster before the text is read
 * into it. Around a cloud transfer, one call records ages and another moves dates.
 */
#include "model/SP.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>

#include "data/AnimalType.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/Base64Util.h"
#include "util/DateTimeUtil.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/RandomUtil.h"

namespace {

constexpr const char* kSectionPrefix = "item_";

// The empty slot's age at a cloud backup.
constexpr TimeSpan kOneSecond = TimeSpan::FromTicks(TimeSpan::TicksPerSecond);

// MakeIni and MakeItemList both take names from here, and SectionIndex must accept the same form.
std::string SectionName(std::size_t index) { return kSectionPrefix + std::to_string(index); }

// Every field stands on one line, so a line break inside a text (a typed name, say) must not
// start a forged field or section of its own.
std::string OneLine(std::string text) {
    // The change is lasting: a name typed as "a", break, "b" is read back as "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}


// The slot index a section name stands for; none for any other name.
std::optional<int> SectionIndex(const std::string& name) {
    const std::string_view prefix(kSectionPrefix);
    // A bare prefix without a number is refused here, so from_chars has at least one character to
    // read.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int index = 0;
    const auto [end, ec] = std::from_chars(first, last, index);
    // The number must fill the rest of the name: "item_7" gives 7, while "item_7x" stops early and
    // "item_-1" is negative, so both give none.
    if (ec != std::errc() || end != last || index < 0) return std::nullopt;
    return index;
}

// The index of the highest section that keeps a hamster and still fits the roster's limit; -1
// when there is none.
int HighestInUseSection(const IniTable& table) {
    // Starting at -1 makes the caller's "highest + 1" come to 0 slots when no hamster is kept.
    int highest = -1;
    for (const auto& [name, entry] : table) {
        const auto index = SectionIndex(name);
        // An index such as 5000 is ignored, so the resize that relies on this result stays within
        // kMaxSlots.
        if (!index || *index >= SP::kMaxSlots) continue;
        const IniCategory* section = IniUtil::CategoryOf(entry);
        if (!section) continue;
        const auto inuse = section->find("inuse");
        if (inuse != section->end() && inuse->second == "1") highest = std::max(highest, *index);
    }
    return highest;
}

std::string Field(const IniCategory& section, const char* key) {
    // A missing field reads as empty text, which leaves ReadItem to settle on its fallback values.
    const auto it = section.find(key);
    return it == section.end() ? std::string() : it->second;
}

// Whole seconds as a span; none when the text is no number or the span would leave the range.
std::optional<TimeSpan> WholeSeconds(const std::string& text) {
    // The lowest 64-bit value serves as the mark for "no number". Nothing is lost by that, as the
    // range check below would refuse it anyway.
    constexpr int64_t kNoNumber = std::numeric_limits<int64_t>::min();
    const int64_t seconds = ParseUtil::ParseLong(text, kNoNumber);
    if (seconds == kNoNumber) return std::nullopt;
    // Dividing the limit first keeps the multiplication below from overflowing, for either sign.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerSecond;
    if (seconds > kLimit || seconds < -kLimit) return std::nullopt;
    return TimeSpan::FromTicks(seconds * TimeSpan::TicksPerSecond);
}

// One slot read from its section; fields after an unreadable date keep their empty values.
SP::Item ReadItem(const IniCategory& section, std::size_t index) {
    SP::Item item;
    item.inuse = Field(section, "inuse") == "1";
    item.uuid = Field(section, "uuid");
    item.name = Field(section, "name");
    // Anything but "1" reads as FEMALE. An empty slot's Sex::none is written as "0", so it too
    // comes back as FEMALE.
    item.sex = Field(section, "sex") == "1" ? Sex::MALE : Sex::FEMALE;
    item.parent_male = Field(section, "parent_male");
    item.parent_female = Field(section, "parent_female");
    item.hamtype = EnumUtil::TryParse(Field(section, "hamtype"), HAMSTERTYPE::GOLDEN);
    item.skin = Field(section, "skin");
    const std::string dateText = Field(section, "date");
    const auto date = DateTime::TryParse(dateText, DateTimeKind::Utc);
    // The hamster is not dropped for a bad date: the item goes back with its identity and in-use
    // flag, a default date and a totaldays of zero.
    if (!date) {
        Debug::LogError("{8610FA6D-AE0C-42AC-A19C-35C968C408F9}" + std::to_string(index) + " : \"" + dateText +
                        "\" is no date");
        return item;
    }
    item.date = *date;
    // An unreadable age becomes one second, the same value an empty slot gets at a backup.
    item.totaldays = WholeSeconds(Field(section, "totaldays")).value_or(kOneSecond);
    return item;
}

// The date moved by the span, held to the calendar's ends.
DateTime Shifted(const DateTime& date, const TimeSpan& span) {
    const long long ticks = date.Ticks();
    const long long by = span.Ticks();
    // The span is taken from the limit instead of added to the date, because the sum itself could
    // overflow. Five ticks before the end, a span of 10 passes the limit and gives MaxValue. The
    // line below mirrors this for negative spans, and both keep the date's kind.
    if (by > 0 && ticks > DateTime::MaxTicks - by) return DateTime::SpecifyKind(DateTime::MaxValue(), date.Kind());
    if (by < 0 && ticks < DateTime::MinTicks - by) return DateTime::SpecifyKind(DateTime::MinValue(), date.Kind());
    return DateTime(ticks + by, date.Kind());
}

std::string RandomDigits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + RandomUtil::GetInt(9));
    return digits;
}

bool GoldenIsLive() {
    const PP* pp = G::pp();
    // With no live record the answer is golden.
    return !pp || pp->animal_type() != AnimalType::JUNGARIAN;
}

// A random test hamster of the live animal type.
SP::Item DummyItem() {
    static constexpr std::array<const char*, 10> kCoats = {"sp_t0001", "sp_t0002", "sp_t0003", "sp_t0004", "sp_t0005",
                                                           "sp_t0006", "sp_t0007", "sp_t0008", "pb_t0001", "pb_t0002"};
    const bool golden = GoldenIsLive();
    SP::Item item;
    item.inuse = true;
    item.name = (golden ? "ham" : "jan") + RandomDigits(5);
    item.parent_male = (golden ? "hpp" : "jpp") + RandomDigits(5);
    item.parent_female = (golden ? "hma" : "jma") + RandomDigits(5);
    item.date = DateTimeUtil::Sub(GameTime::now(), TimeSpan::FromDays(RandomUtil::GetInt(400)));
    if (golden) {
        item.hamtype = static_cast<HAMSTERTYPE>(RandomUtil::GetInt(static_cast<int>(HAMSTERTYPE::NONE)));
        // Only the type NONE gets a coat texture here; for the other types skin stays empty.
        if (item.hamtype == HAMSTERTYPE::NONE) item.skin = RandomUtil::Get(kCoats);
    } else {
        const int first = static_cast<int>(HAMSTERTYPE::DJAN_NORMAL);
        const int last = static_cast<int>(HAMSTERTYPE::DJAN_CHARA);
        // The draw is an offset from DJAN_NORMAL, so the types up to DJAN_CHARA must stay next to
        // each other in the enum.
        item.hamtype = static_cast<HAMSTERTYPE>(first + RandomUtil::GetInt(last - first));
    }
    item.sex = RandomUtil::GetInt(1) == 0 ? Sex::MALE : Sex::FEMALE;
    return item;
}

}  // namespace

void SP::Reset() {
    // A stored count past the limit (a damaged table) must not make a huge roster.
    const int count = std::clamp(SettingsSaves::SUBCAGE_ITEMMAX(), 1, kMaxSlots);
    m_itemlist.assign(static_cast<std::size_t>(count), Item{});
}

int SP::Size() const { return static_cast<int>(m_itemlist.size()); }

int SP::usingSize() const {
    return static_cast<int>(std::count_if(m_itemlist.begin(), m_itemlist.end(), [](const Item& i) { return i.inuse; }));
}

int SP::notusingSize() const { return Size() - usingSize(); }

// The pointer leads into the vector, so it must not be kept across a call that resizes, erases or
// reloads the roster.
SP::Item* SP::Get(int index) {
    if (index < 0 || index >= Size()) return nullptr;
    return &m_itemlist[static_cast<std::size_t>(index)];
}

const SP::Item* SP::Get(int index) const {
    if (index < 0 || index >= Size()) return nullptr;
    return &m_itemlist[static_cast<std::size_t>(index)];
}

// Moves slots in memory only, so indexes taken earlier may afterwards point to other hamsters.
void SP::SortByTotalDates() {
    std::stable_sort(m_itemlist.begin(), m_itemlist.end(), [](const Item& a, const Item& b) {
        if (a.inuse != b.inuse) return a.inuse;
        // Two empty slots compare as equal, which the sort needs for a consistent order and which
        // leaves them in their old sequence.
        return a.inuse && a.date < b.date;
    });
}

void SP::IncreaseCages(int total) {
    if (Size() >= total) {
        Debug::LogError("{686770DD-9613-4A23-B931-475FF487A593}");
        return;
    }
    // The cap comes after the size check: asking for 150 with 100 slots logs nothing, adds nothing
    // and stores 100. With 80 slots the roster grows to 100, and existing slots keep their
    // contents.
    total = std::min(total, kMaxSlots);
    if (Size() < total) m_itemlist.resize(static_cast<std::size_t>(total));
    SettingsSaves::set_SUBCAGE_ITEMMAX(total);
}

bool SP::Register(const Item& item) {
    const auto free = std::find_if(m_itemlist.begin(), m_itemlist.end(), [](const Item& i) { return !i.inuse; });
    if (free == m_itemlist.end()) {
        Debug::Log("{76161D29-FC70-41EC-AF65-2A29B1C55194}");
        return false;
    }
    *free = item;
    // Set here so that the slot counts as taken whatever flag the caller's item carried.
    free->inuse = true;
    createSaveString();
    PlayerPrefsUtil::Save();
    return true;
}

bool SP::Excahnge(int index) {
    Item* slot = Get(index);
    if (!slot) {
        Debug::Log("{BCCDF9A2-EF71-4B53-94D0-C0C49A580D93}");
        return false;
    }
    PP* pp = G::pp();
    // The live identity is copied out first, since the setters below overwrite it. The slot
    // pointer is used until the end, so the roster must not be resized in between. totaldays stays
    // zero until the next backup.
    Item live;
    live.inuse = true;
    live.uuid = pp->uuid();
    live.name = pp->name();
    live.sex = pp->sex();
    live.parent_male = pp->parent_male();
    live.parent_female = pp->parent_female();
    live.hamtype = pp->ham_type();
    live.skin = pp->ham_skin();
    live.date = pp->date();

    pp->set_uuid(slot->uuid);
    pp->set_name(slot->name);
    pp->set_sex(slot->sex);
    pp->set_parent_male(slot->parent_male);
    pp->set_parent_female(slot->parent_female);
    pp->set_ham_type(slot->hamtype);
    pp->set_ham_skin(slot->skin);
    pp->set_date(slot->date);

    *slot = live;
    createSaveString();
    PlayerPrefsUtil::Save();
    return true;
}

void SP::createSaveString() {
    const std::string text = m_itemlist.empty() ? std::string() : Base64Util::Encode(MakeIni(m_itemlist)).value_or("");
    SettingsSaves::set_SUBCALGEDATA(text);
}

void SP::PlayerPrefsSave() {
    createSaveString();
    PlayerPrefsUtil::Save();
}

void SP::LoadSaveString() {
    loadSaveString(SettingsSaves::SUBCALGEDATA().value_or(""));
    // Written back from the roster just read, so the stored text always matches the live slots.
    PlayerPrefsSave();
}

void SP::loadSaveString(const std::string& text) {
    // Comes before any check, so each early return leaves empty slots and not the previous roster.
    Reset();
    if (text.empty()) return;
    const auto decoded = Base64Util::Decode(text);
    if (!decoded || decoded->empty()) {
        Debug::LogError("{E50322E3-97AF-4B5E-B588-D0D5D16299A1}");
        return;
    }
    // A stored count below the highest kept hamster (an older or damaged table) must not drop it.
    if (const auto table = IniUtil::TryCreateHashtable(*decoded)) {
        // Hamsters in sections 0 and 6 need 7 slots. If the setting gave 4, the roster and the
        // setting both rise to 7. This must happen before MakeItemList, which fills only the slots
        // that exist.
        const int needed = HighestInUseSection(*table) + 1;
        if (needed > Size()) {
            m_itemlist.resize(static_cast<std::size_t>(needed));
            SettingsSaves::set_SUBCAGE_ITEMMAX(needed);
        }
    }
    MakeItemList(*decoded, m_itemlist);
}

std::string SP::MakeIni(const std::vector<Item>& slots) {
    std::string out;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Item& item = slots[i];
        // Empty slots get a section too, so a section's number is always its slot's index.
        out += "[" + SectionName(i) + "]\n";
        out += std::string("inuse=") + (item.inuse ? "1" : "0") + "\n";
        out += "uuid=" + OneLine(item.uuid) + "\n";
        out += "name=" + OneLine(item.name) + "\n";
        out += std::string("sex=") + (item.sex == Sex::MALE ? "1" : "0") + "\n";
        out += "parent_male=" + OneLine(item.parent_male) + "\n";
        out += "parent_female=" + OneLine(item.parent_female) + "\n";
        out += "hamtype=" + EnumUtil::ToString(item.hamtype) + "\n";
        out += "skin=" + OneLine(item.skin) + "\n";
        out += "date=" + DateTimeUtil::ToStoreString(item.date) + "\n";
        // Whole seconds only: the division drops any fraction, so 1.9 seconds is stored as 1.
        out += "totaldays=" + std::to_string(item.totaldays.Ticks() / TimeSpan::TicksPerSecond) + "\n";
    }
    return out;
}

// The text is parsed before any slot is touched, so on a false result the array keeps what it
// held.
bool SP::MakeItemList(const std::string& text, std::vector<Item>& slots) {
    if (slots.empty()) return false;
    if (text.empty()) {
        Debug::LogError("{33648600-F48C-45DD-8190-FF249C5809C8}");
        return false;
    }
    const auto table = IniUtil::TryCreateHashtable(text);
    if (!table) {
        Debug::LogError("{B6C13020-34EF-405E-BD21-3395A9C5F52D}");
        return false;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Cleared first, so a slot whose section is missing ends up empty and doesn't keep its old
        // hamster.
        slots[i] = Item{};
        const auto found = table->find(SectionName(i));
        if (found == table->end()) continue;
        if (const IniCategory* section = IniUtil::CategoryOf(found->second)) slots[i] = ReadItem(*section, i);
    }
    return true;
}

void SP::CloudSave_BackupWork() {
    // One reading of the clock serves all slots, so their ages are measured at the same moment.
    const DateTime now = GameTime::now();
    for (Item& item : m_itemlist) item.totaldays = item.inuse ? now - item.date : kOneSecond;
    createSaveString();
}

void SP::CloudSave_RestoreWork(const TimeSpan& span) {
    // A hamster dated day 10 and backed up on day 30 is 20 days old. Restored on day 45 with a
    // span of 15 days, its date becomes day 25 and its age is still 20.
    for (Item& item : m_itemlist)
        if (item.inuse) item.date = Shifted(item.date, span);
    createSaveString();
}

void SP::CloudSave_RestoreWork_for_PPListItem(std::vector<Item>& list, const TimeSpan& span) {
    // MinValue marks a date that was never set; moving it would make it look like a real one.
    for (Item& item : list)
        if (item.inuse && item.date > DateTime::MinValue()) item.date = Shifted(item.date, span);
}

void SP::create_empty_items(int max) {
    if (max >= Size()) {
        // An equal size skips IncreaseCages, which would log an error for it, and goes straight to
        // saving.
        if (max > Size()) IncreaseCages(max);
        PlayerPrefsSave();
        return;
    }
    // Only empty slots go, the last first: a kept hamster is never dropped.
    const int target = std::max(max, 0);
    // Going backwards keeps the indexes still to be visited valid after an erase. With 6 slots, 1
    // and 5 in use and a max of 3, slots 4, 3 and 2 go, and the old slots 0, 1 and 5 remain.
    for (int i = Size() - 1; i >= 0 && Size() > target; --i)
        if (!m_itemlist[static_cast<std::size_t>(i)].inuse) m_itemlist.erase(m_itemlist.begin() + i);
}

void SP::create_dummy_items(int max) {
    // Capped at the slots that exist, as filling never adds cages. Each successful Register raises
    // the count by one, so the loop ends.
    const int target = std::min(max, Size());
    while (usingSize() < target)
        if (!Register(DummyItem())) break;
    PlayerPrefsSave();
}

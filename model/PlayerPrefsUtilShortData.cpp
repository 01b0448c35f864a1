// PlayerPrefsUtil's short export for the pet hotel: the key table under short names, and the
// parent album's event flags packed into a bit string.
#include <climits>
#include <cstdint>
#include <exception>
#include <map>
#include <string_view>
#include <vector>

#include "behaviour/AnimalEventIniRead.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SaveValueForm.h"
#include "model/SettingsSaves.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"

namespace {

constexpr const char* kShortKeyTable = "SettingIni/savekey.ini";
constexpr const char* kNewline = "\n";
constexpr const char* kNoTable = "{6E25CDA8-1310-418B-B1BE-10F4378AACEC}";
constexpr const char* kUnexpected = "Unexpected {3CFD89D1-5EDD-4D0C-9621-50C9B0B6FA72}";

// The short names of savekey.ini both ways, read once per run: the entries outside any category.
struct ShortKeys {
    // Two short names may stand for one key: with a=K and b=K in the table, a restore accepts
    // both, while an export writes a.
    std::map<std::string, std::string> toFull;
    std::map<std::string, std::string> toShort;  // the first short name, in table order, of a key
};

const ShortKeys& ShortKeyTable() {
    // A table that can't be read leaves both maps empty for the rest of the run. Every export then
    // skips all keys but the event flags, and a restore refuses every other entry.
    static const ShortKeys keys = [] {
        ShortKeys k;
        const auto text = engine::Engine::Current().resources().LoadText(kShortKeyTable);
        const auto ini = text ? IniUtil::TryCreateHashtable(*text) : std::nullopt;
        if (!ini) {
            Debug::LogError(std::string("Cannot read ") + kShortKeyTable);
            return k;
        }
        for (const auto& [name, entry] : *ini) {
            const std::string* full = IniUtil::TextOf(entry);
            // A category has no text of its own, so TextOf gives null and the entry is passed
            // over.
            if (!full) continue;
            k.toFull.emplace(name, *full);
            k.toShort.emplace(*full, name);
        }
        return k;
    }();
    return keys;
}

// The parent album's events by number and by motion, read once per run; the first entry wins.
struct EventNumbers {
    std::map<std::string, int> byMotion;
    std::map<int, std::string> byNumber;
};

const EventNumbers& EventNumberTable() {
    // A motion listed as 3 and again as 5 packs as 3, yet both numbers lead back to that motion
    // when unpacking.
    static const EventNumbers numbers = [] {
        EventNumbers n;
        for (const EventGetTimiingItem& item : AnimalEventIniRead::ReadListInfo(AnimalEventIniRead::EVENT_LIST)) {
            n.byMotion.emplace(item.motion, item.no);
            n.byNumber.emplace(item.no, item.motion);
        }
        return n;
    }();
    return numbers;
}

// Empty pieces are kept and there is always at least one piece: "5,9," gives "5", "9" and "". The
// pieces are views into the text, so the text must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

std::optional<int> ReadInt(std::string_view text) {
    const auto i = ParseUtil::TryParseInteger(text);
    // The range is checked on the wider parsed value, because the cast to int would silently
    // change a number outside it.
    if (!i || *i < INT_MIN || *i > INT_MAX) return std::nullopt;
    return static_cast<int>(*i);
}

// One entry as the save text's writer writes it: a value with a line break as a block.
std::optional<std::string> EntryText(const std::string& name, const std::string& value) {
    try {
        // A table of one entry goes through the ordinary writer, so a failure costs this entry
        // alone and the export goes on.
        return IniUtil::MakeOutput(IniTable{{name, value}}, kNewline);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot write the short data entry ") + name + ": " + e.what());
        return std::nullopt;
    }
}

// Bits count from the lowest bit of the first byte: bit 10 is bit 2 of byte 1. The caller must
// keep i inside the array, as nothing checks it here.
bool Bit(const std::vector<uint8_t>& bytes, int64_t i) { return (bytes[static_cast<size_t>(i / 8)] >> (i % 8)) & 1; }

void SetBit(std::vector<uint8_t>& bytes, int64_t i) { bytes[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8)); }

}  // namespace

std::string PlayerPrefsUtil::Create_shortdata() {
    Save();
    std::string out;
    if (m_ht) {
        const ShortKeys& keys = ShortKeyTable();
        for (const auto& [key, value] : *m_ht) {
            if (key == SettingsSaves::EVENTGETLISTINI_KEY) continue;  // travels as the packed flags
            const auto name = keys.toShort.find(key);
            // A key without a short name can't be exported. It is logged and left out, and the
            // remaining keys still go.
            if (name == keys.toShort.end()) {
                Debug::LogError("Cannot find key in savekey.ini/ key = " + key);
                continue;
            }
            if (const auto line = EntryText(name->second, value)) out += *line;
        }
    }
    // The flags line is added even when the key table is null. Its value holds only digits, commas
    // and minus signs, so it needs no pass through EntryText.
    return out + INTERNAL_EVENTLIST_KEY + "=" +
           Compress_eventdic(LogicUtil::Get_event_played_dic(LogicUtil::AlbumType::Parent));
}

// The result is "min,max," and then the bytes, with two bits per event number counted from min: p
// first, then v. Number 3 with p and number 5 with p and v give bits 0, 4 and 5, so the text is
// "3,5,49".
std::string PlayerPrefsUtil::Compress_eventdic(const LogicUtil::EventPlayedDic& dic) {
    const EventNumbers& numbers = EventNumberTable();
    std::vector<std::pair<int, LogicUtil::EventPlayedItem>> events;
    for (const auto& [motion, item] : dic) {
        const auto no = numbers.byMotion.find(motion);
        if (no == numbers.byMotion.end()) {
            Debug::LogError("Cannot find key in event_list_info.ini/ motionname = " + motion);
            continue;
        }
        events.emplace_back(no->second, item);
    }
    // Starting from the opposite ends lets the first event set both bounds. Without events they
    // stay crossed, max below min, which Decompress_eventdic reads as an empty set.
    int low = INT_MAX;
    int high = INT_MIN;
    for (const auto& e : events) {
        low = std::min(low, e.first);
        high = std::max(high, e.first);
    }
    std::string text = std::to_string(low) + "," + std::to_string(high) + ",";
    if (events.empty()) return text;
    // The width is worked out in 64 bits because max minus min can overflow an int. The byte count
    // rounds up: five numbers need 10 bits, so 2 bytes. Numbers in the gaps keep zero bits.
    const int64_t bits = 2 * (static_cast<int64_t>(high) - low + 1);
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8), 0);
    for (const auto& [no, item] : events) {
        const int64_t at = 2 * (static_cast<int64_t>(no) - low);
        if (item.p) SetBit(bytes, at);
        if (item.v) SetBit(bytes, at + 1);
    }
    // Appended piece by piece: a literal joined to a temporary string draws a false -Wrestrict
    // warning from GCC 12 in optimised builds.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(bytes[i]);
    }
    return text;
}

// No value means malformed text, while an empty dictionary is a valid result for an export without
// events.
std::optional<LogicUtil::EventPlayedDic> PlayerPrefsUtil::Decompress_eventdic(const std::string& text) {
    const std::vector<std::string_view> pieces = SplitAtCommas(text);
    if (pieces.size() < 2) return std::nullopt;
    const auto low = ReadInt(pieces[0]);
    const auto high = ReadInt(pieces[1]);
    if (!low || !high) return std::nullopt;
    std::vector<uint8_t> bytes;
    const bool noBytes = pieces.size() == 3 && pieces[2].empty();  // the text ends with the comma after max
    for (size_t i = 2; i < pieces.size() && !noBytes; ++i) {
        const auto b = ParseUtil::TryParseInteger(pieces[i]);
        // Checked before the cast, since a value such as 300 would wrap to another byte and set
        // wrong flags.
        if (!b || *b < 0 || *b > 255) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*b));
    }
    LogicUtil::EventPlayedDic dic;
    // Crossed bounds are what Compress_eventdic writes for no events, so they are not an error.
    if (*high < *low) return dic;
    // Checked before the loop, in 64 bits: crafted bounds can neither overflow nor run long.
    const int64_t count = static_cast<int64_t>(*high) - *low + 1;
    // Every number needs two bits, which keeps each Bit call below inside the array. "0,4,1" is
    // refused because five numbers need 10 bits and one byte has 8. Surplus bytes are accepted.
    if (static_cast<int64_t>(bytes.size()) * 8 < 2 * count) return std::nullopt;
    const EventNumbers& numbers = EventNumberTable();
    for (int64_t i = 0; i < count; ++i) {
        const int64_t no = *low + i;
        const auto motion = numbers.byNumber.find(static_cast<int>(no));
        // The range also covers numbers that belong to no event. They are logged and skipped, so
        // gaps don't fail the restore.
        if (motion == numbers.byNumber.end()) {
            Debug::LogError("Cannot find key in event_list_info.ini/ shortname = " + std::to_string(no));
            continue;
        }
        LogicUtil::EventPlayedItem item;
        item.p = Bit(bytes, 2 * i);
        item.v = Bit(bytes, 2 * i + 1);
        // emplace keeps the first entry, so when two numbers share a motion the lower one's flags
        // stand.
        dic.emplace(motion->second, item);
    }
    return dic;
}

// Works in two passes: the loop checks all entries and collects the changes, and only then are
// they applied. Each return of false therefore comes before any stored value has been touched.
bool PlayerPrefsUtil::Restore_shortdata(const std::string& shortdata) {
    std::optional<IniTable> ini;
    try {
        ini = IniUtil::CreateHashtable(shortdata);
    } catch (const std::exception&) {
        return false;  // a name twice
    }
    if (!ini) {
        Debug::LogError(kNoTable);
        return false;
    }
    // Everything is checked before anything is applied.
    std::optional<LogicUtil::EventPlayedDic> flags;
    std::vector<std::pair<std::string, std::string>> updates;
    const ShortKeys& keys = ShortKeyTable();
    for (const auto& [name, entry] : *ini) {
        const std::string* value = IniUtil::TextOf(entry);
        if (!value) {
            Debug::LogError("Unexpected category in the short data: " + name);
            return false;
        }
        if (name == INTERNAL_EVENTLIST_KEY) {
            flags = Decompress_eventdic(*value);
            if (!flags) {
                Debug::LogError(std::string("The short data's event flags do not unpack: ") + INTERNAL_EVENTLIST_KEY);
                return false;
            }
            continue;
        }
        const auto full = keys.toFull.find(name);
        // An unknown short name is logged here by name and then refused by the next check, which
        // also refuses a key that HasKey doesn't find.
        if (full == keys.toFull.end()) Debug::LogError("Cannot find shortkey in savekey.ini/ key = " + name);
        else if (full->second == SettingsSaves::EVENTGETLISTINI_KEY) continue;  // only ever the packed flags
        if (full == keys.toFull.end() || !HasKey(full->second)) {
            Debug::LogError(kUnexpected);
            return false;
        }
        // One value that doesn't fit refuses the whole text, not just its own entry.
        if (!SaveValueForm::Fits(full->second, *value)) {
            Debug::LogError("The short data's value does not fit its key: " + name);
            return false;
        }
        updates.emplace_back(full->second, *value);
    }
    // From here on nothing returns false. One Save at the end covers the flags and all updates.
    if (flags) LogicUtil::Save_event_played_dic(*flags, LogicUtil::AlbumType::Parent, false);
    for (const auto& [key, value] : updates) SetString(key, value);
    Save();
    return true;
}

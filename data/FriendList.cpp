#include "data/FriendList.h"

#include <climits>
#include <map>

#include "framework/Debug.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/IniEscape.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/RegexUtil.h"

namespace {
constexpr const char* kKeyPrefix = "item_";
// Lists the friends written encoded; it has no digit, so readers that know nothing of it skip it.
constexpr const char* kEscapedKey = "escaped";
}

std::string FriendList::MakeIni(const std::vector<Item>& list) {
    if (list.empty()) return "";
    IniTable table;
    for (std::size_t i = 0; i < list.size(); ++i)
        table[kKeyPrefix + std::to_string(i)] = LogicUtil::Make_friend_info(list[i]);
    // A record whose text the INI format cannot hold, or that holds the key store's stand-in for
    // the block mark, is written encoded, so that every typed name comes back as it was.
    IniEscape::EscapeTable(table, kEscapedKey,
                           [](const std::string& value) { return value.find(INIMARK_ENC) != std::string::npos; });
    return IniUtil::MakeOutput(table, "\n");
}

std::string FriendList::MakeIni(const std::optional<std::vector<Item>>& list) {
    return list ? MakeIni(*list) : std::string();
}

std::optional<std::vector<FriendList::Item>> FriendList::ParseIni(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto table = IniUtil::TryCreateHashtable(*text);
    if (!table) {
        Debug::LogError("Unexpected! {5B0E7C2A-93D4-4F1B-8A6E-2C7D9F4B1E30} The friend list does not read; it counts as none.");
        return std::nullopt;
    }
    IniEscape::UnescapeTable(*table, kEscapedKey);
    // No entries gives none, but a text whose entries are all dropped below gives an empty list.
    if (table->empty()) return std::nullopt;

    // Sorts by number, so item_2 comes before item_10; of two keys with equal numbers, such as
    // item_1 and item_01, the one visited later stays.
    std::map<int, Item> byNumber;
    for (const auto& [key, entry] : *table) {
        const std::string digits = RegexUtil::Get1stMatch("[0-9]+", key);
        if (digits.empty()) continue;
        // Digits that do not parse become INT_MIN, which the next check drops.
        const int number = ParseUtil::ParseInt(digits, INT_MIN);
        if (number < 0) continue;
        const std::string* value = IniUtil::TextOf(entry);
        if (!value || value->empty()) continue;
        if (auto item = LogicUtil::Parse_friend_info(*value)) byNumber[number] = std::move(*item);
    }

    std::vector<Item> list;
    for (auto& [number, item] : byNumber)
        if (number < MAX_ITEMS) list.push_back(std::move(item));
    return list;
}

std::string FriendList::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position and the loop would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement is not replaced again: "@@@@"
    // becomes "[[@_@_@]]@".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void FriendList::Save() {
    if (!G::friend_list) return;
    SettingsSaves::set_FRIEND_LIST(ReplaceAll(MakeIni(*G::friend_list), INIMARK, INIMARK_ENC));
    PlayerPrefsUtil::Save();
}

void FriendList::Load() {
    const auto stored = SettingsSaves::FRIEND_LIST();
    if (!stored) return;
    auto list = ParseIni(ReplaceAll(*stored, INIMARK_ENC, INIMARK));
    G::friend_list = list ? std::move(*list) : std::vector<Item>();
}

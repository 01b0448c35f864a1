#include "model/LogicUtil.h"

#include <climits>
#include <cstddef>
#include <limits>
#include <vector>

#include "data/GADStress.h"
#include "data/GADTable.h"
#include "util/ParseUtil.h"

namespace {

constexpr const char* kNone = "none";
// Fields of a friend record: type, sex, date, registdate, locked, skin, name.
constexpr std::size_t kNameField = 6;

std::string OrNone(const std::string& s) { return s.empty() ? kNone : s; }
std::string FromNone(const std::string& s) { return s == kNone ? std::string() : s; }

// The record's fields. The name is the last field and takes everything behind the sixth comma,
// so a name that holds commas (as the cafe's official names may) survives the round trip.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() < kNameField) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

std::optional<int> ReadInt(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) return std::nullopt;
    const auto v = ParseUtil::TryParseInteger(f[i]);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<DateTime> ReadDate(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) return std::nullopt;
    const auto v = ParseUtil::TryParseInteger(f[i]);
    if (!v) return std::nullopt;
    return DateTime::TryFromBinary(*v);
}

std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

} // namespace

std::string LogicUtil::Make_friend_info(const FriendList::Item& item) {
    return std::to_string(static_cast<int>(item.type)) + "," + std::to_string(static_cast<int>(item.sex)) + "," +
           std::to_string(item.date.ToBinary()) + "," + std::to_string(item.registdate.ToBinary()) + "," +
           (item.locked ? "1" : "0") + "," + OrNone(item.skin) + "," + OrNone(item.name);
}

std::optional<FriendList::Item> LogicUtil::Parse_friend_info(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> f = Fields(text);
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

    item.locked = Field(f, 4) == "1";
    item.skin = FromNone(Field(f, 5));
    item.name = FromNone(Field(f, kNameField));
    return item;
}

int LogicUtil::CalcClosenessLevel(int closeness) {
    const auto& rows = GAD::m_closeness;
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

const GAD::closeness* LogicUtil::GetClosenessData(int level) {
    for (const GAD::closeness& row : GAD::m_closeness)
        if (GAD::IsSet(row.level) && GAD::RoundToInt(row.level) == level) return &row;
    return nullptr;
}

int LogicUtil::GetClosenessPointByLevel(int level) {
    for (const GAD::closeness& row : GAD::m_closeness)
        if (row.level == level) return GAD::TruncToInt(row.point);
    return 0;
}

int LogicUtil::GetClosenessByAct(GAD::EAct act) {
    for (const GAD::get_closeness& row : GAD::m_get_closeness)
        if (row.act == act) return GAD::RoundToInt(row.plus_rp_02);
    return 0;
}

int LogicUtil::GetFriendshipCloseness(GAD::RGroup group) {
    for (const GAD::get_friendship_closeness& row : GAD::m_get_friendship_closeness)
        if (row.group == group) return GAD::TruncToInt(row.plus_rp_03);
    return 0;
}

int LogicUtil::GetConisByAct(GAD::EAct act) {
    for (const GAD::coin& row : GAD::m_coin)
        if (row.act == act) return GAD::RoundToInt(row.get_coin);
    return INT_MIN;
}

/*
 * Turns the map sheet into the route. A request makes it collect the flags of all cells, group
 * them by name in sorted order and then run the callback, so the lists are ready when the caller
 * hears back. get_next_odrflg then steps through the groups in a circle. m_map has to be set
 * before the request is served.
 */
#include "behaviour/MoveAI2_Map2Control.h"

#include <algorithm>

#include "util/RandomUtil.h"
#include "util/Utf16.h"

void MoveAI2_Map2Control::Awake() { m_nextfunc = ST(S_START); }

MoveAI2_Map2Control::Item MoveAI2_Map2Control::GetData(int row, int col) const {
    Item item;
    item.id = XlsSheet::get_id(row, col);
    item.row = row;
    item.col = col;
    item.val = m_map ? m_map->Get(row, col) : std::nullopt;
    // Without text the item keeps its id, row and column, and the parsed fields stay at their
    // defaults.
    if (!item.val) return item;
    MoveAI2_MapGrammar::Cell cell = MoveAI2_MapGrammar::Parse(*item.val);
    item.typ = cell.typ;
    item.start = cell.start;
    item.end = cell.end;
    item.dir = std::move(cell.dir);
    item.dirbias = std::move(cell.dirbias);
    item.dirattr = std::move(cell.dirattr);
    item.cmd = std::move(cell.cmd);
    item.flags = std::move(cell.flags);
    return item;
}

MoveAI2_Map2Control::Item MoveAI2_Map2Control::GetData(const engine::Vec3& position) const {
    const auto [row, col] = MoveAI2_MapGrammar::CellOf(position);
    return GetData(row, col);
}

std::optional<MoveAI2_Map2Control::FLItem> MoveAI2_Map2Control::get_next_odrflg(
    const std::optional<FLItem>& cur) const {
    if (m_fodrlist.empty()) return std::nullopt;
    std::size_t next = 0;
    if (cur)
        for (std::size_t i = 0; i < m_fodrlist.size(); ++i)
            if (m_fodrlist[i].front().flg == cur->flg) {
                // Wraps round: with groups A, B and C, B gives (1 + 1) % 3 = 2, which is C, and C
                // gives 0, which is A. No current flag, or a name not found, starts at the first
                // group.
                next = (i + 1) % m_fodrlist.size();
                break;
            }
    return RandomUtil::Get(m_fodrlist[next]);
}

std::vector<MoveAI2_Map2Control::FLItem> MoveAI2_Map2Control::BuildFlags(const std::optional<XlsSheet>& map) {
    std::vector<FLItem> flags;
    if (!map) return flags;
    // Both limits are inclusive. Going row by row fixes the order of flags that share a name.
    for (int row = 0; row <= L_ROW; ++row)
        for (int col = 0; col <= L_COL; ++col) {
            const auto text = map->Get(row, col);
            if (!text) continue;
            for (const std::string& line : MoveAI2_MapGrammar::Parse(*text).flags) {
                FLItem f;
                f.row = row;
                f.col = col;
                f.orgname = line;
                f.flg = MoveAI2_MapGrammar::FlagName(line);
                f.attr = MoveAI2_MapGrammar::FlagAttr(line);
                f.pos = MoveAI2_MapGrammar::FlagPoint(row, col, f.attr);
                flags.push_back(std::move(f));
            }
        }
    return flags;
}

std::vector<std::vector<MoveAI2_Map2Control::FLItem>> MoveAI2_Map2Control::BuildGroups(
    const std::vector<FLItem>& flags) {
    // Ordinal order is the order of the 16-bit characters.
    std::vector<std::pair<std::u16string, const FLItem*>> keyed;
    keyed.reserve(flags.size());
    // The pointers refer into flags, which must stay unchanged until the groups have been copied
    // out. Comparing UTF-8 bytes would differ for some names: U+1F600 sorts before U+FF01 in
    // 16-bit units but after it in bytes.
    for (const FLItem& f : flags) keyed.emplace_back(Utf16::FromUtf8(f.flg), &f);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<FLItem>> groups;
    for (const auto& [key, flag] : keyed) {
        // Sorting has put equal names side by side, so one look at the last group is enough: B, A,
        // B becomes [A], [B, B]. A group gets its first flag at once, so none is empty and front()
        // is valid.
        if (groups.empty() || groups.back().front().flg != flag->flg) groups.emplace_back();
        groups.back().push_back(*flag);
    }
    return groups;
}

void MoveAI2_Map2Control::S_START(bool) { GoNextFrame(ST(S_WAIT)); }

void MoveAI2_Map2Control::S_WAIT(bool bFirst) {
    if (bFirst) {
        m_reqcb = nullptr;  // a request stored before the component is back here is dropped
        return;
    }
    if (m_reqcb) GoNextFrame(ST(S_CALC_FLAGS));
}

void MoveAI2_Map2Control::S_CALC_FLAGS(bool bFirst) {
    if (bFirst) {
        m_fllist = BuildFlags(m_map);
        m_fodrlist = BuildGroups(m_fllist);
    }
    GoNextFrame(ST(S_CALC00));
}

void MoveAI2_Map2Control::S_CALC00(bool bFirst) {
    if (bFirst && m_reqcb) {
        // Runs a copy, because the member stays set until S_WAIT clears it on entry.
        auto cb = m_reqcb;
        cb();
    }
    GoNextFrame(ST(S_WAIT));
}

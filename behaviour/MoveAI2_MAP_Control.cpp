/*
 * Looks up and parses the map cell under a world point, and answers requests through a small state
 * loop that computes nothing itself.
 */
#include "behaviour/MoveAI2_MAP_Control.h"

MoveAI2_MAP_Control::Item MoveAI2_MAP_Control::GetData(const engine::Vec3& position) const {
    const auto [row, col] = MoveAI2_MapGrammar::CellOf(position);
    Item item;
    item.id = XlsSheet::get_id(row, col);
    item.val = m_map ? m_map->Get(row, col) : std::nullopt;
    // An empty cell or a missing sheet gives an item with its id and otherwise default values.
    if (!item.val) return item;
    MoveAI2_MapGrammar::Cell cell = MoveAI2_MapGrammar::Parse(*item.val);
    item.typ = cell.typ;
    item.start = cell.start;
    item.end = cell.end;
    item.dir = std::move(cell.dir);
    item.dirbias = std::move(cell.dirbias);
    item.dirattr = std::move(cell.dirattr);
    item.cmd = std::move(cell.cmd);
    return item;
}

void MoveAI2_MAP_Control::S_START(bool) { GoNextFrame(ST(S_WAIT)); }

void MoveAI2_MAP_Control::S_WAIT(bool bFirst) {
    if (bFirst) {
        // Clears the request just answered, along with one its callback may have stored.
        m_reqcb = nullptr;
        return;
    }
    if (m_reqcb) GoNextFrame(ST(S_CALC00));
}

void MoveAI2_MAP_Control::S_CALC00(bool bFirst) {
    if (bFirst && m_reqcb) {
        auto cb = m_reqcb;
        cb();
    }
    GoNextFrame(ST(S_WAIT));
}

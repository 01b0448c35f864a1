#include "model/LogicItemUtil.h"

#include <span>

#include "data/GADTable.h"

namespace {

const GAD::item_data* FindIn(std::span<const GAD::item_data> list, GAD::ITID id) {
    for (const GAD::item_data& row : list)
        if (row.item_name_01 == id) return &row;
    return nullptr;
}

} // namespace

const GAD::item_data* LogicItemUtil::Find_item(GAD::ITID id) {
    if (id == GAD::ITID::none) return nullptr;
    const std::span<const GAD::item_data> lists[] = {GAD::m_dining, GAD::m_water,   GAD::m_snack,   GAD::m_medichine,
                                                     GAD::m_cage,   GAD::m_hamster, GAD::m_mission, GAD::m_ticketgoods};
    for (const auto& list : lists)
        if (const GAD::item_data* row = FindIn(list, id)) return row;
    return nullptr;
}

int LogicItemUtil::getbuy_protect_pellet() {
    const GAD::item_data* row = FindIn(GAD::m_dining, GAD::ITID::item_pellet);
    return row ? GAD::TruncToInt(row->buy_protect) : -99;
}

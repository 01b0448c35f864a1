#pragma once
// The rules of the items: lookups in the item catalogue, the effects of given items and the
// pellet limit. Stateless.
#include "data/GAD.h"
#include "data/GADItems.h"

class LogicItemUtil {
public:
    // The first catalogue row of the id, searching foods, waters, snacks, medicines, cages,
    // hamsters, missions and ticket goods in this order; null for none or an id without a row.
    static const GAD::item_data* Find_item(GAD::ITID id);
    // How many trial pellets may be held: item_pellet's holding limit, truncated; -99 when the
    // food list has no pellet row.
    static int getbuy_protect_pellet();
};

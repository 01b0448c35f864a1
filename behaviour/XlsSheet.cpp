/*
 * Reads cells from JSON and finds one by its combined id with a linear scan.
 */
#include "behaviour/XlsSheet.h"

#include <stdexcept>

void JsonFields(JsonHelper::Fields& f, XlsDataItem& t) {
    if (!f.Has("id") || !f.Has("val")) throw std::runtime_error("a cell needs both \"id\" and \"val\"");
    f("id", t.id);
    f("val", t.val);
}

std::optional<std::string> XlsSheet::Get(int row, int col) const {
    if (!data) return std::nullopt;
    // Row 2, column 3 gives the id 200003.
    const int id = get_id(row, col);
    for (const XlsDataItem& item : *data)
        if (item.id == id) return item.val;
    return std::nullopt;
}

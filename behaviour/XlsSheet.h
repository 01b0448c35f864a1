#pragma once
// One sheet of a sheet table: its name, the sizes kept for the caller and its non-empty cells.
// A cell is addressed by row * 100000 + column.
#include <optional>
#include <string>
#include <vector>

#include "util/IntUtil.h"
#include "util/JsonHelper.h"

struct XlsDataItem {
    int id = 0;
    std::string val;
};

// Both members are required: a cell record without its id or its text is a fault of the table.
void JsonFields(JsonHelper::Fields& f, XlsDataItem& t);

struct XlsSheet {
    std::string name;
    int maxrow = 0;
    int maxcol = 0;
    // The cells in table order; none when the sheet has no "data".
    std::optional<std::vector<XlsDataItem>> data;

    // Held to the 32-bit range for rows and columns far outside any sheet.
    static int get_id(int row, int col) { return IntUtil::Saturate(static_cast<long long>(row) * 100000 + col); }
    // The text of the first cell with the id of (row, col); none when there is no such cell.
    std::optional<std::string> Get(int row, int col) const;
};

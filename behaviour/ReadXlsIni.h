#pragma once
// The sheet-table reader: INI text with one section per sheet, whose "row" and "col" are decimal
// integers and whose "data" is a JSON array of {"id", "val"} cells.
#include <string>
#include <vector>

#include "behaviour/XlsSheet.h"

class ReadXlsIni {
public:
    // One sheet per section of the packaged text `path`, in the INI table's order (by name).
    // Throws std::runtime_error, whose text begins with the path, when the resource is missing or
    // empty, the INI reader refuses it, a "row" or "col" is no integer, or a "data" is no JSON
    // array of cells.
    static std::vector<XlsSheet> ReadData(const std::string& path);
    // The same from the text itself; `path` only names it in the error.
    static std::vector<XlsSheet> ReadText(const std::string& path, const std::string& text);
    // The first sheet with the name; null when there is none.
    static const XlsSheet* FindSheet(const std::vector<XlsSheet>& sheets, const std::string& name);
};

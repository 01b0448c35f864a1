/*
 * Turns INI text into sheets: ReadData loads the text and hands it to ReadText, which parses the
 * table and builds one sheet per section through ReadSheet. Faults detected here go through Fail,
 * so their messages start with the path.
 */
#include "behaviour/ReadXlsIni.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "util/IniUtil.h"

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& fault) {
    throw std::runtime_error(path + ": " + fault);
}

// A missing or empty value counts as 0; anything but a whole decimal integer is a fault.
int ReadSize(const std::string& path, const IniCategory& section, const std::string& sheet, const char* key) {
    const auto it = section.find(key);
    if (it == section.end() || it->second.empty()) return 0;
    const std::string& text = it->second;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "12x", while
    // ec refuses text without digits and values beyond int.
    if (ec != std::errc{} || end != text.data() + text.size())
        Fail(path, "sheet \"" + sheet + "\": \"" + key + "\" is no integer: " + text);
    return value;
}

XlsSheet ReadSheet(const std::string& path, const std::string& name, const IniCategory& section) {
    XlsSheet sheet;
    sheet.name = name;
    sheet.maxrow = ReadSize(path, section, name, "row");
    sheet.maxcol = ReadSize(path, section, name, "col");
    const auto data = section.find("data");
    // Without "data" the optional stays empty, and Get then finds no cell.
    if (data == section.end()) return sheet;
    try {
        sheet.data = JsonHelper::ListFromJson<XlsDataItem>(data->second);
    } catch (const std::runtime_error& e) {
        // The parser is given only the value, so the path and the sheet name are added here.
        Fail(path, "sheet \"" + name + "\": \"data\" is no list of cells: " + e.what());
    }
    return sheet;
}

}  // namespace

std::vector<XlsSheet> ReadXlsIni::ReadData(const std::string& path) {
    const auto text = engine::Engine::Current().resources().LoadText(path);
    if (!text) Fail(path, "not found");
    return ReadText(path, *text);
}

std::vector<XlsSheet> ReadXlsIni::ReadText(const std::string& path, const std::string& text) {
    std::optional<IniTable> table;
    try {
        table = IniUtil::CreateHashtable(text);
    } catch (const std::runtime_error& e) {
        Fail(path, std::string("not a readable table: ") + e.what());
    }
    if (!table) Fail(path, "empty");
    std::vector<XlsSheet> sheets;
    for (const auto& [name, entry] : *table) {
        if (!IniUtil::IsCategory(entry)) continue;  // the table holds nothing outside sections
        static const IniCategory kEmpty;
        // A null section still yields a sheet, with both sizes 0 and no data.
        const IniCategory* section = IniUtil::CategoryOf(entry);
        sheets.push_back(ReadSheet(path, name, section ? *section : kEmpty));
    }
    return sheets;
}

// The result points into the caller's vector and holds only while that vector is unchanged.
const XlsSheet* ReadXlsIni::FindSheet(const std::vector<XlsSheet>& sheets, const std::string& name) {
    for (const XlsSheet& s : sheets)
        if (s.name == name) return &s;
    return nullptr;
}

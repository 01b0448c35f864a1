// The movement map's sheet table with the file's text from outside, read as the movement layer
// reads it: the sheets, the map sheet's cells and its flags and flag groups. A table the reader
// refuses fails with std::runtime_error; anything it accepts must build.
#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/ReadXlsIni.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    fuzz::WithResource("AI_Move/test.ini", fuzz::Text(data, size), [] {
        std::vector<XlsSheet> sheets;
        try {
            sheets = ReadXlsIni::ReadData("AI_Move/test.ini");
        } catch (const std::runtime_error&) {
            return;
        }
        const XlsSheet* sheet = ReadXlsIni::FindSheet(sheets, "F001");
        const std::optional<XlsSheet> map = sheet ? std::optional<XlsSheet>(*sheet) : std::nullopt;
        const auto flags = MoveAI2_Map2Control::BuildFlags(map);
        const auto groups = MoveAI2_Map2Control::BuildGroups(flags);
        size_t grouped = 0;
        for (const auto& g : groups) {
            if (g.empty()) fuzz::Finding("an empty flag group");
            grouped += g.size();
        }
        if (grouped != flags.size()) fuzz::Finding("flags lost between the list and the groups");
        for (const auto& f : flags)
            if (f.row < 0 || f.row > MoveAI2_Map2Control::L_ROW || f.col < 0 || f.col > MoveAI2_Map2Control::L_COL)
                fuzz::Finding("a flag outside the grid");
        for (const XlsSheet& s : sheets)
            if (s.data)
                for (const XlsDataItem& cell : *s.data) MoveAI2_MapGrammar::Parse(cell.val);
    });
    return 0;
}

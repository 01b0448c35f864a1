#pragma once
// What a movement-map sheet means, shared by both map components: the grid, where a cell lies on
// the floor, and the grammar of a cell's text (types, number ranges, arrows, commands, flags).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

class MoveAI2_MapGrammar {
public:
    static constexpr int L_ROW = 13;
    static constexpr int L_COL = 16;
    static constexpr float C_ROW = 6.0f;
    static constexpr float C_COL = 8.5f;
    static constexpr float CELL = 0.8f;

    // The parsed text of one cell.
    struct Cell {
        char16_t typ = u' ';
        float start = -1.0f;
        float end = -1.0f;
        std::vector<float> dir;
        std::vector<int> dirbias;
        std::vector<char16_t> dirattr;
        std::optional<std::string> cmd;
        std::vector<std::string> flags;
    };

    // The lines of the text are trimmed (a carriage return goes with the white space) and each
    // is tested against every rule.
    static Cell Parse(std::string_view text);

    // The corner of the cell with the largest x and the smallest z; y is 0.
    static engine::Vec3 RefPoint(int row, int col);
    // The (row, col) of the cell under the world point (x and z). Far-off points, and points
    // that are no numbers, give a cell outside every sheet.
    static std::pair<int, int> CellOf(const engine::Vec3& position);

    // The flag name of a flag line: everything before the first "@", "#" included; empty for
    // "#" alone and for "#" followed directly by "@".
    static std::string FlagName(std::string_view line);
    // The attribute: the text after the first "@" that has anything after it, without leading
    // "@", in upper case; empty when there is none.
    static std::string FlagAttr(std::string_view line);
    // The cell's reference point moved half a cell as the attribute says.
    static engine::Vec3 FlagPoint(int row, int col, const std::string& attr);
};

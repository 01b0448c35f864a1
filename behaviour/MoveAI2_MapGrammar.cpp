/*
 * Reads the text of a map cell into fields and converts between grid cells and floor points. Parse
 * decodes the text, cuts it at line feeds and passes each trimmed line to ParseLine, which writes
 * into one shared Cell: type, range and command keep the last matching line, while arrows and
 * flags add up. RefPoint and CellOf are each other's inverse, with x falling as the column rises.
 * No state is kept between calls.
 */
#include "behaviour/MoveAI2_MapGrammar.h"

#include <cmath>

#include "util/Utf16.h"

namespace {

// Half of CELL (0.8), so the two have to change together.
constexpr float kHalf = 0.4f;
// A bound well inside the range where row * 100000 + col stays a 32-bit integer.
constexpr double kFarCell = 20000.0;

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "digits:digits", each run at least one ASCII digit.
std::optional<std::pair<float, float>> Range(const std::u16string& line) {
    // Only the first colon splits: "12:30" gives 12 and 30, while "1:2:3" is refused because the
    // second run "2:3" holds a colon.
    const auto colon = line.find(u':');
    if (colon == std::u16string::npos || colon == 0 || colon + 1 == line.size()) return std::nullopt;
    float parts[2] = {0.0f, 0.0f};
    const std::u16string runs[2] = {line.substr(0, colon), line.substr(colon + 1)};
    for (int i = 0; i < 2; ++i) {
        double v = 0.0;
        for (char16_t c : runs[i]) {
            if (!IsAsciiDigit(c)) return std::nullopt;
            v = v * 10.0 + (c - u'0');
        }
        parts[i] = static_cast<float>(v);
    }
    return std::make_pair(parts[0], parts[1]);
}

std::optional<float> ArrowAngle(char16_t c) {
    switch (c) {
        case u'\u2191':
            return 0.0f;
        case u'\u2192':
            return 90.0f;
        case u'\u2193':
            return 180.0f;
        case u'\u2190':
            return 270.0f;
        default:
            return std::nullopt;
    }
}

void ParseLine(const std::u16string& line, MoveAI2_MapGrammar::Cell& cell) {
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') cell.typ = line[1];
    if (const auto range = Range(line)) {
        cell.start = range->first;
        cell.end = range->second;
    }
    if (!line.empty())
        if (const auto angle = ArrowAngle(line[0])) {
            // The three lists grow together, so one index describes one arrow. A right arrow
            // followed by "3x" gives 90, 3 and 'x'; without a digit right after the arrow the bias
            // is 9 and anything further is ignored.
            cell.dir.push_back(*angle);
            if (line.size() > 1 && IsAsciiDigit(line[1])) {
                cell.dirbias.push_back(line[1] - u'0');
                cell.dirattr.push_back(line.size() > 2 ? line[2] : u' ');
            } else {
                cell.dirbias.push_back(9);
                cell.dirattr.push_back(u' ');
            }
        }
    if (!line.empty() && line[0] == u'$') cell.cmd = Utf16::ToUtf8(line);
    if (!line.empty() && line[0] == u'#') cell.flags.push_back(Utf16::ToUtf8(line));
}

}  // namespace

MoveAI2_MapGrammar::Cell MoveAI2_MapGrammar::Parse(std::string_view text) {
    Cell cell;
    const std::u16string all = Utf16::FromUtf8(text);
    std::size_t begin = 0;
    for (;;) {
        const std::size_t lf = all.find(u'\n', begin);
        const std::u16string_view raw =
            std::u16string_view(all).substr(begin, lf == std::u16string::npos ? std::u16string::npos : lf - begin);
        ParseLine(Utf16::Trim(raw), cell);
        // Tested after parsing, so the last line counts and a text without a line feed is read
        // once.
        if (lf == std::u16string::npos) break;
        begin = lf + 1;
    }
    return cell;
}

engine::Vec3 MoveAI2_MapGrammar::RefPoint(int row, int col) {
    return {(static_cast<float>(col) - C_COL) * -CELL, 0.0f, (static_cast<float>(row) - C_ROW) * CELL};
}

std::pair<int, int> MoveAI2_MapGrammar::CellOf(const engine::Vec3& position) {
    // Undoes RefPoint: x = -0.4 gives 8.5 + 0.5, column 9. Floor rather than a plain cast keeps a
    // point just outside the grid, say at -0.3, in cell -1 instead of cell 0.
    const double col = std::floor(static_cast<double>(C_COL - position.x / CELL));
    const double row = std::floor(static_cast<double>(position.z / CELL + C_ROW));
    const auto bounded = [](double v) {
        // The bounds come before the cast because converting an out-of-range double to int is
        // undefined. The test is negated since comparisons with NaN are false.
        if (!(v > -kFarCell)) return static_cast<int>(-kFarCell);  // NaN lands here too
        if (v > kFarCell) return static_cast<int>(kFarCell);
        return static_cast<int>(v);
    };
    return {bounded(row), bounded(col)};
}

std::string MoveAI2_MapGrammar::FlagName(std::string_view line) {
    if (line.empty() || line[0] != '#') return "";
    // "#a1@F" gives "#a1"; without "@" the whole line is the name.
    const std::size_t at = line.find('@');
    const std::size_t len = at == std::string_view::npos ? line.size() : at;
    return len > 1 ? std::string(line.substr(0, len)) : "";
}

std::string MoveAI2_MapGrammar::FlagAttr(std::string_view line) {
    const std::u16string text = Utf16::FromUtf8(line);
    const std::size_t at = text.find(u'@');
    // Any later "@" has even fewer characters after it, so the first one decides.
    if (at == std::u16string::npos || at + 1 >= text.size()) return "";
    // Skips a run of "@": "#a@@fl" gives "FL", and "#a@@" gives an empty attribute.
    const std::size_t from = text.find_first_not_of(u'@', at);
    std::u16string attr = from == std::u16string::npos ? std::u16string() : text.substr(from);
    for (char16_t& c : attr) c = Utf16::ToUpper(c);
    return Utf16::ToUtf8(attr);
}

// Expects the upper-case form FlagAttr returns; an unknown or empty attribute leaves the reference
// point as it is.
engine::Vec3 MoveAI2_MapGrammar::FlagPoint(int row, int col, const std::string& attr) {
    engine::Vec3 p = RefPoint(row, col);
    float dx = 0.0f, dz = 0.0f;
    if (attr == "F")
        dz = kHalf;
    else if (attr == "B")
        dz = -kHalf;
    else if (attr == "L")
        dx = kHalf;
    else if (attr == "R")
        dx = -kHalf;
    else if (attr == "FL")
        dx = kHalf, dz = kHalf;
    else if (attr == "FR")
        dx = -kHalf, dz = kHalf;
    else if (attr == "BL")
        dx = kHalf, dz = -kHalf;
    else if (attr == "BR")
        dx = -kHalf, dz = -kHalf;
    p.x += dx;
    p.z += dz;
    return p;
}

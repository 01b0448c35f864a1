/*
 * Turns a pair of parents into the texture name of a baby's coat. The row texts are split once
 * into a table of codes; GetSkin maps each breed to an index, and TextureOf wraps the code found
 * there. Where no pair can be looked up, a random entry takes its place.
 */
#include "model/JungSkinTable.h"

#include "data/AnimalType.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/RandomUtil.h"

namespace {

// One row per father's colour, from DJAN_NORMAL to DJAN_CHARA; the columns are the mother's.
constexpr const char* kRows[JungSkinTable::kColours] = {
    "a1 a2 a3 a4 a5 a6 a7 a8",  // DJAN_NORMAL
    "b2 b1 b3 b4 b5 b6 b7 b8",  // DJAN_WHITE
    "c2 c3 c1 c4 c5 c6 c7 c8",  // DJAN_BLUE
    "d2 d3 d4 d1 d5 d6 d7 d8",  // DJAN_YELLOW
    "e2 e3 e4 e5 e1 e6 e7 e8",  // DJAN_COFFEE
    "f2 f3 f4 f5 f6 f1 f7 f8",  // DJAN_CREAMY
    "g2 g3 g4 g5 g6 g7 g1 g8",  // DJAN_CHOCO
    "h2 h3 h4 h5 h6 h7 h8 h1",  // DJAN_CHARA
};

}  // namespace

const JungSkinTable::Table& JungSkinTable::table() {
    static const Table t = [] {
        Table out;
        for (int r = 0; r < kColours; ++r) {
            const std::string row = kRows[r];
            size_t start = 0;
            for (int c = 0; c < kColours; ++c) {
                const size_t blank = row.find(' ', start);
                out[r][c] = row.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
                // The last code has no blank after it, so it takes the rest of the text and start
                // moves to the row's end.
                start = blank == std::string::npos ? row.size() : blank + 1;
            }
        }
        return out;
    }();
    return t;
}

// at() throws std::out_of_range for an index outside 0..7. Row 2 and column 0 give "c2".
const std::string& JungSkinTable::CodeOf(int row, int column) { return table().at(row).at(column); }

std::string JungSkinTable::TextureOf(int row, int column) {
    return "ham_jungarian-" + CodeOf(row, column) + "_diffuse";
}

std::optional<int> JungSkinTable::ColourOf(HAMSTERTYPE t) {
    // The subtraction relies on the eight djungarian breeds having consecutive values in the order
    // of the rows.
    const int i = static_cast<int>(t) - static_cast<int>(HAMSTERTYPE::DJAN_NORMAL);
    if (i < 0 || i >= kColours) return std::nullopt;
    return i;
}

std::string JungSkinTable::GetSkinRandomly() {
    const int row = RandomUtil::GetInt(kColours - 1);
    const int column = RandomUtil::GetInt(kColours - 1);
    return TextureOf(row, column);
}

std::optional<std::string> JungSkinTable::GetSkin(HAMSTERTYPE father, HAMSTERTYPE mother) {
    (void)table();
    if (G::pp()->animal_type() != AnimalType::JUNGARIAN) return std::nullopt;
    // NONE is tested before the lookup, so an unknown parent gives a random coat without logging
    // the error.
    if (father == HAMSTERTYPE::NONE || mother == HAMSTERTYPE::NONE) return GetSkinRandomly();
    const auto row = ColourOf(father);
    const auto column = ColourOf(mother);
    if (!row || !column) {
        Debug::LogError(kNotDjungarianError);
        return GetSkinRandomly();
    }
    return TextureOf(*row, *column);
}

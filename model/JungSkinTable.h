#pragma once
// The coats of djungarian babies: the 8 x 8 table of coat codes by the father's colour (row) and
// the mother's (column), and the texture name of a code ("ham_jungarian-<code>_diffuse").
#include <array>
#include <optional>
#include <string>

#include "data/HAMSTERTYPE.h"

class JungSkinTable {
public:
    static constexpr int kColours = 8;
    // Logged when a parent is no djungarian breed (nor NONE); a random coat is given.
    static constexpr const char* kNotDjungarianError = "{0084BEBF-C945-4073-A429-5F037F56924C}";

    // The texture name of the inherited coat: random when a parent is NONE, random with the error
    // for a parent of another breed; none while the animal type being raised is not JUNGARIAN.
    static std::optional<std::string> GetSkin(HAMSTERTYPE father, HAMSTERTYPE mother);
    // The texture name of an entry drawn at random, row first, each uniform over 0..7.
    static std::string GetSkinRandomly();
    // The texture name of the table entry.
    static std::string TextureOf(int row, int column);
    // The code of the table entry, such as "c2".
    static const std::string& CodeOf(int row, int column);

private:
    using Table = std::array<std::array<std::string, kColours>, kColours>;
    // Built from the row texts on first use and kept for the run.
    static const Table& table();
    // The colour index (breed - DJAN_NORMAL) of a djungarian breed; none for any other value.
    static std::optional<int> ColourOf(HAMSTERTYPE t);
};

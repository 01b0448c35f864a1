#pragma once
// Places rectangles on shelves of a fixed-width atlas: tallest first, left to right, a new
// shelf when a row is full. The same input always gives the same places.
#include <string>
#include <vector>

struct PackedCell {
    int width = 0, height = 0;  // asked for
    int x = 0, y = 0;           // top-left corner in the atlas, from its top edge
};

class AtlasPacker {
public:
    // `padding` pixels are kept free around every cell (its edge pixels are repeated there).
    AtlasPacker(int atlasWidth, int padding) : m_width(atlasWidth), m_padding(padding) {}

    // Places every cell; false with a reason when one is wider than the atlas.
    bool Pack(std::vector<PackedCell>& cells, std::string& error);
    // The atlas height the last Pack needed, rounded up to a multiple of 4.
    int height() const { return m_height; }

private:
    int m_width;
    int m_padding;
    int m_height = 0;
};

/*
 * Sorts indices instead of the cells, so the caller's order survives and each position is written
 * back to its own cell.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

bool AtlasPacker::Pack(std::vector<PackedCell>& cells, std::string& error) {
    std::vector<size_t> order(cells.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The stable sort keeps cells of equal height in input order, which makes the layout
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cells[a].height > cells[b].height; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        PackedCell& c = cells[i];
        const int w = c.width + 2 * m_padding, h = c.height + 2 * m_padding;
        if (w > m_width) {
            error = "a sprite of width " + std::to_string(c.width) + " does not fit an atlas of width " + std::to_string(m_width);
            return false;
        }
        if (x + w > m_width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        c.x = x + m_padding;
        c.y = y + m_padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    // Rounds up: 61 gives 64, and 64 stays 64.
    m_height = ((y + shelf + 3) / 4) * 4;
    return true;
}

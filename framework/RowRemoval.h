#pragma once
// Removal of the rows a list built last time: the rows are children of one parent, named by a
// prefix and their slot ("button_SubcageItem_3"). Other children (the hidden row templates) stay.
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

class RowRemoval {
public:
    // A bound on one clearing, so a row that will not go cannot hold the caller forever.
    static constexpr int MAX_REMOVALS = 1001;

    // Destroys at once, one after another, the first child of the parent whose name begins with
    // one of the prefixes, until none is left or the parent is missing or empty, at most
    // MAX_REMOVALS times. Returns how many were destroyed.
    static int RemoveByPrefix(engine::Node* parent, const std::vector<std::string_view>& prefixes);

    // The first child of the parent whose name begins with one of the prefixes; null when none.
    static engine::Node* FirstRow(const engine::Node* parent, const std::vector<std::string_view>& prefixes);
};

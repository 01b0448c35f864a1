/*
 * Destroys matching children one at a time and searches again from the first child after each, so
 * no index or pointer is carried over a change of the child list.
 */
#include "framework/RowRemoval.h"

#include "engine/Node.h"

engine::Node* RowRemoval::FirstRow(const engine::Node* parent, const std::vector<std::string_view>& prefixes) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Node* child = parent->GetChild(i);
        if (!child) continue;
        const std::string_view name = child->name();
        // An empty prefix matches every name, while an empty list matches none.
        for (std::string_view prefix : prefixes)
            if (name.starts_with(prefix)) return child;
    }
    return nullptr;
}

int RowRemoval::RemoveByPrefix(engine::Node* parent, const std::vector<std::string_view>& prefixes) {
    int removed = 0;
    while (removed < MAX_REMOVALS && parent && parent->childCount() > 0) {
        engine::Node* row = FirstRow(parent, prefixes);
        if (!row) break;
        engine::Node::DestroyImmediate(row);
        ++removed;
    }
    return removed;
}

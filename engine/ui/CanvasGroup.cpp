/*
 * Folds the canvas groups on a node and its ancestors into one answer. Each query starts from a
 * neutral value, so a node without groups is opaque and interactable.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

// Walks the enabled groups from the node upward until one ignores its parents.
template <class F>
void ForEachGroup(const Node* n, F f) {
    for (const Node* cur = n; cur; cur = cur->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : cur->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // Stopping waits for the node's remaining groups, so they still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::AlphaOf(const Node* n) {
    float a = 1.0f;
    // NaN would pass through clamp, so it counts as 0.
    ForEachGroup(n, [&](const CanvasGroup& g) { a *= std::isnan(g.alpha) ? 0.0f : std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const Node* n) {
    bool ok = true;
    ForEachGroup(n, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* n) {
    bool ok = true;
    ForEachGroup(n, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine

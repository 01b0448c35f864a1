/*
 * Walks from a node up through its parents and rejects the point at the first enabled mask that
 * excludes it.
 */
#include "engine/ui/RectMask.h"

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask::PassesMasks(const Node* n, const Vec2& rootPoint) {
    for (const Node* cur = n; cur; cur = cur->parent()) {
        const RectMask* mask = cur->GetComponent<RectMask>();
        const RectTransform* rt = RectOf(cur);
        if (!mask || !mask->enabled() || !rt) continue;
        const auto local = rt->RootPointToLocal(rootPoint);
        const Rect r = rt->rect();
        // Points on the edge count as inside; a mask with a degenerate placement yields no local
        // point and rejects everything.
        if (!local || local->x < r.xMin() || local->x > r.xMax() || local->y < r.yMin() || local->y > r.yMax()) return false;
    }
    return true;
}

} // namespace engine

#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size, float parentSize) {
    const int i = static_cast<int>(axis);
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

} // namespace engine

#include "engine/Node.h"

namespace engine {

Vec2 RectSizeOf(const Node* n) {
    if (!n) return Vec2(0.0f);
    const auto* rt = n->GetComponent<RectTransform>();
    if (!rt) return Vec2(0.0f);
    const Vec2 parent = RectSizeOf(n->parent());
    return parent * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
}

} // namespace engine

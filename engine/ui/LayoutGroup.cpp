/*
 * Measures children and stacks them in a vertical group, and fits a node's rectangle to its
 * content. SizesOf and StackedSize call each other through nested groups, so wanted sizes are
 * worked out from the innermost group outwards. LayoutRebuilder::Rebuild drives both SetLayout
 * methods, children before parents. On one node the fitter runs before the group, so the group
 * lays out inside the size just fitted.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct ChildSizes {
    Vec2 min{0.0f}, preferred{0.0f}, flexible{0.0f};
};

// Later sources override earlier ones: the rectangle's own size, then an enabled
// VerticalLayoutGroup, then an enabled LayoutElement, whose negative fields count as not set.
ChildSizes SizesOf(const RectTransform& rt) {
    ChildSizes s;
    const Vec2 own = rt.size();
    s.min = Vec2(0.0f);
    s.preferred = own;
    const Node* n = rt.node();
    if (const auto* group = n->GetComponent<VerticalLayoutGroup>(); group && group->enabled()) {
        s.min = group->minSize();
        s.preferred = group->preferredSize();
    }
    if (const auto* e = n->GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->minWidth >= 0.0f) s.min.x = e->minWidth;
        if (e->minHeight >= 0.0f) s.min.y = e->minHeight;
        if (e->preferredWidth >= 0.0f) s.preferred.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) s.preferred.y = e->preferredHeight;
        if (e->flexibleWidth >= 0.0f) s.flexible.x = e->flexibleWidth;
        if (e->flexibleHeight >= 0.0f) s.flexible.y = e->flexibleHeight;
    }
    // The minimum wins: a preferred 40 with a minimum of 60 becomes 60.
    s.preferred = glm::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutChildren(const Node* n) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n->childCount(); ++i) {
        Node* c = n->GetChild(i);
        RectTransform* rt = RectOf(c);
        // A child left out here takes neither room nor spacing and is not moved.
        if (!c->activeSelf() || !rt) continue;
        if (const auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// The alignment's fraction along x (0 left) and y (0 top).
Vec2 AlignmentOf(TextAnchor a) {
    // Needs TextAnchor to number its values in rows of three, left to right and top to bottom.
    // Value 5 gives x = 2 / 2 = 1 and y = 1 / 2 = 0.5.
    const int i = static_cast<int>(a);
    return Vec2(static_cast<float>(i % 3) / 2.0f, static_cast<float>(i / 3) / 2.0f);
}

} // namespace

// The width is the widest child's and the height is the sum, each plus padding. Three children of
// height 20 with spacing 5 and padding 10 above and below give 20 + 60 + 10 = 90.
Vec2 VerticalLayoutGroup::StackedSize(bool preferred) const {
    Vec2 total(padding.left + padding.right, padding.top + padding.bottom);
    const auto children = LayoutChildren(node());
    float widest = 0.0f;
    for (RectTransform* c : children) {
        const ChildSizes s = SizesOf(*c);
        const Vec2 wanted = preferred ? s.preferred : s.min;
        const Vec2 own = c->size();
        widest = std::max(widest, childControlWidth ? wanted.x : own.x);
        total.y += childControlHeight ? wanted.y : own.y;
    }
    // Without the check, size() - 1 would wrap around for an empty list.
    if (!children.empty()) total.y += spacing * static_cast<float>(children.size() - 1);
    total.x += widest;
    return total;
}

Vec2 VerticalLayoutGroup::minSize() const { return StackedSize(false); }

Vec2 VerticalLayoutGroup::preferredSize() const { return StackedSize(true); }

void VerticalLayoutGroup::SetLayout() {
    const RectTransform* self = RectOf(node());
    if (!self) return;
    const auto children = LayoutChildren(node());
    const Vec2 area = self->size();
    const float innerW = std::max(area.x - padding.left - padding.right, 0.0f);
    const float innerH = std::max(area.y - padding.top - padding.bottom, 0.0f);
    const Vec2 align = AlignmentOf(childAlignment);

    // Each child's share depends on the totals, so all heights are gathered before the first child
    // is placed.
    std::vector<float> heights;
    float totalH = 0.0f, totalFlex = 0.0f;
    for (RectTransform* c : children) {
        const ChildSizes s = SizesOf(*c);
        heights.push_back(childControlHeight ? s.preferred.y : c->size().y);
        // Forced expansion gives each child a weight of at least 1. Children whose height is not
        // controlled weigh nothing, which leaves the block to the alignment.
        totalFlex += childControlHeight ? std::max(s.flexible.y, childForceExpandHeight ? 1.0f : 0.0f) : 0.0f;
        totalH += heights.back();
    }
    if (!children.empty()) totalH += spacing * static_cast<float>(children.size() - 1);
    // Spare height goes to the flexible children; without any, the block is aligned.
    const float spare = std::max(innerH - totalH, 0.0f);
    float y = padding.top;
    if (totalFlex <= 0.0f) y += spare * align.y;

    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        const ChildSizes s = SizesOf(*c);
        float h = heights[i];
        // Spare height is split by weight: 90 over weights 1 and 2 adds 30 and 60. If the children
        // already need more than innerH, spare is 0 and the heights stay as gathered.
        if (childControlHeight && totalFlex > 0.0f)
            h += spare * std::max(s.flexible.y, childForceExpandHeight ? 1.0f : 0.0f) / totalFlex;
        float w = c->size().x;
        // A stretching child takes the inner width, another its preferred width capped to that;
        // the minimum beats both. With innerW 100, preferred 150 and minimum 120, the width is 120
        // either way.
        if (childControlWidth)
            w = (childForceExpandWidth || s.flexible.x > 0.0f) ? std::max(innerW, s.min.x) : std::min(s.preferred.x, std::max(innerW, s.min.x));
        const float x = padding.left + (innerW - w) * align.x;
        // Children hang from the group's upper-left corner.
        c->anchorMin = c->anchorMax = Vec2(0.0f, 1.0f);
        c->sizeDelta = Vec2(w, h);
        // x and y mark the child's upper-left corner with y growing downwards, while the anchored
        // position is the pivot's with y growing upwards. A 100 by 40 child at x 10, y 20 with a
        // centred pivot gets (60, -40).
        c->anchoredPosition = Vec2(x + w * c->pivot.x, -(y + h * (1.0f - c->pivot.y)));
        y += h + spacing;
    }
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = RectOf(node());
    if (!rt) return;
    // Both axes are measured before either is changed.
    const ChildSizes s = SizesOf(*rt);
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? s.min[axis] : s.preferred[axis];
        // The loop index doubles as the axis, so Axis must number Horizontal 0 and Vertical 1.
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
    }
}

namespace {

void RebuildNode(Node* n) {
    // An inactive node ends the descent, so nothing below it is laid out.
    if (!n->activeSelf()) return;
    for (int i = 0; i < n->childCount(); ++i) RebuildNode(n->GetChild(i));
    if (auto* fitter = n->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->SetLayout();
    if (auto* group = n->GetComponent<VerticalLayoutGroup>(); group && group->enabled()) group->SetLayout();
}

} // namespace

void LayoutRebuilder::Rebuild(Node* root) {
    if (!root) return;
    // Twice: an outer group that sizes an inner one changes what the inner one lays out.
    RebuildNode(root);
    RebuildNode(root);
}

} // namespace engine

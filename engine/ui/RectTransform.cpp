/*
 * Derives sizes, placements and matrices from the anchor fields on each call, walking up the
 * parent rectangles and caching nothing. The size and the pivot position are the base: the
 * matrices build on the pivot position, and RootPointToLocal inverts localToRoot. The x and y
 * stored in a node are not read while its parents have rectangles, so results are then current
 * even before ApplyToNodes copies the placement into the nodes.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectOf(const Node* n) { return n ? n->GetComponent<RectTransform>() : nullptr; }

Vec2 RectSizeOf(const Node* n) {
    const RectTransform* rt = RectOf(n);
    return rt ? rt->size() : Vec2(0.0f);
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 offset = v - offsetMin();
    // Example on one axis: size 100 and pivot 0.5 give offsets -50 and 50. Setting the minimum to
    // -30 makes offset 20, the size 80 and the pivot move by 10, so the maximum stays at 10 + 40 =
    // 50.
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SetSizeWithCurrentAnchors(axis, size, parentSize()[static_cast<int>(axis)]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size, float parent) {
    const int i = static_cast<int>(axis);
    // With anchors 0 and 1 in a parent 300 wide, a size of 200 stores a delta of -100.
    sizeDelta[i] = size - parent * (anchorMax[i] - anchorMin[i]);
}

Vec2 RectTransform::parentSize() const {
    const Node* n = node();
    return n ? RectSizeOf(n->parent()) : Vec2(0.0f);
}

Vec2 RectTransform::size() const { return parentSize() * (anchorMax - anchorMin) + sizeDelta; }

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::localPivotPosition() const {
    const RectTransform* parent = node() ? RectOf(node()->parent()) : nullptr;
    if (!parent) return anchoredPosition;
    const Rect pr = parent->rect();
    const Vec2 anchorRef = anchorMin + (anchorMax - anchorMin) * pivot;
    // The parent's position() is its lower-left corner measured from its pivot: with width 200,
    // pivot 0.5, anchors at 0 and an anchored position of 10, the result is -100 + 0 + 10 = -90.
    return pr.position() + anchorRef * pr.size() + anchoredPosition;
}

void RectTransform::SetLocalPivotPosition(const Vec2& p) { anchoredPosition += p - localPivotPosition(); }

Mat4 RectTransform::localMatrix() const {
    const Node* n = node();
    const Vec2 p = localPivotPosition();
    const Vec3 pos(p.x, p.y, n ? n->localPosition().z : 0.0f);
    Mat4 m = glm::translate(Mat4(1.0f), pos);
    if (n) {
        m = m * glm::mat4_cast(n->localRotation());
        m = glm::scale(m, n->localScale());
    }
    return m;
}

Mat4 RectTransform::localToWorld() const {
    const Node* n = node();
    const Node* parent = n ? n->parent() : nullptr;
    if (!parent) return localMatrix();
    if (const RectTransform* pr = RectOf(parent)) return pr->localToWorld() * localMatrix();
    return parent->localToWorldMatrix() * localMatrix();
}

Mat4 RectTransform::localToRoot() const {
    const Node* n = node();
    // The root canvas's own placement is left out, so its rectangle's space is the common space
    // for everything below it.
    if (const Canvas* c = n ? n->GetComponent<Canvas>() : nullptr; c && c->isRootCanvas()) return Mat4(1.0f);
    const RectTransform* parent = n ? RectOf(n->parent()) : nullptr;
    if (!parent) return Mat4(1.0f);
    return parent->localToRoot() * localMatrix();
}

std::optional<Vec2> RectTransform::RootPointToLocal(const Vec2& rootPoint) const {
    const Mat4 m = localToRoot();
    // The plane's own x and y axes: a zero determinant of that 2 x 2 part means no inverse.
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    // Undoes the translation, then the 2 x 2 part. Example: scale 2, translation 10 and root x 30
    // give d.x = 20, det = 4 and local x = 20 * 2 / 4 = 10.
    const Vec2 d = rootPoint - Vec2(m[3][0], m[3][1]);
    return Vec2((d.x * m[1][1] - d.y * m[1][0]) / det, (d.y * m[0][0] - d.x * m[0][1]) / det);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = localToWorld();
    const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(corners[i], 0.0f, 1.0f));
}

void RectTransform::ApplyToNodes(Node* root) {
    if (!root) return;
    if (const RectTransform* rt = RectOf(root)) {
        const Vec2 p = rt->localPivotPosition();
        root->SetLocalPosition(Vec3(p.x, p.y, root->localPosition().z));
    }
    // Nodes without a rectangle keep their position, but the walk still goes on below them.
    for (int i = 0; i < root->childCount(); ++i) ApplyToNodes(root->GetChild(i));
}

} // namespace engine

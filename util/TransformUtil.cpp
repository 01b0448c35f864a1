/*
 * Resets, lists, visits, destroys and searches the direct children of a node. Nodes are passed
 * unchecked, so each must be non-null.
 */
#include "util/TransformUtil.h"

#include "engine/Math.h"

void TransformUtil::Reset(engine::Node* n) {
    n->SetLocalPosition(engine::Vec3(0.0f));
    n->SetLocalRotation(engine::IdentityQuat());
    n->SetLocalScale(engine::Vec3(1.0f));
}

void TransformUtil::ResetChildrenLocals(engine::Node* n) { ActionChild(n, Reset); }

void TransformUtil::SetScalePostion(engine::Node* n, float scale, float x, float y, float z) {
    n->SetLocalScale(engine::Vec3(scale));
    n->SetLocalPosition(engine::Vec3(x, y, z));
}

std::vector<engine::Node*> TransformUtil::GetChildrenGameObject(engine::Node* n) {
    std::vector<engine::Node*> out;
    out.reserve(static_cast<size_t>(n->childCount()));
    for (int i = 0; i < n->childCount(); ++i) out.push_back(n->GetChild(i));
    return out;
}

void TransformUtil::ActionChild(engine::Node* n, const std::function<void(engine::Node*)>& action) {
    // The children as they were: an action that adds or removes children does not disturb the walk.
    std::vector<engine::Ref<engine::Node>> children;
    // References replace the raw pointers because an action may destroy a later sibling; an empty
    // reference is then skipped.
    for (engine::Node* c : GetChildrenGameObject(n)) children.emplace_back(c);
    for (const engine::Ref<engine::Node>& child : children)
        if (child) action(child.get());
}

void TransformUtil::DeleteAllChildren(engine::Node* n) {
    // The count is fixed beforehand, so children added during destruction cannot prolong the loop,
    // while the second condition ends it early if one destruction removes several.
    const int count = n->childCount();
    for (int i = 0; i < count && n->childCount() > 0; ++i) engine::Node::DestroyImmediate(n->GetChild(0));
}

engine::Node* TransformUtil::FindChildByNameStartWith(engine::Node* n, const std::string& text) {
    for (int i = 0; i < n->childCount(); ++i) {
        engine::Node* c = n->GetChild(i);
        // A name shorter than the text compares unequal, and an empty text matches the first
        // child.
        if (c->name().compare(0, text.size(), text) == 0) return c;
    }
    return nullptr;
}

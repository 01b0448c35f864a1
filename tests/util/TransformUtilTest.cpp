/*
 * Checks the helpers that reset, place, list, visit, delete and find child nodes. Most tests build
 * the same small family, whose grandchild shows whether a helper stops at direct children. Results
 * come in child order, which here is the order of creation.
 */
#include <string>
#include <vector>

#include "engine/Node.h"
#include "tests/support/TestWorld.h"
#include "util/TransformUtil.h"

using engine::Node;
using engine::Vec3;
using TransformUtilTest = TestWorld;

namespace {

// parent ─┬─ Item_A ── Item_Grand
//         ├─ Other
//         └─ Item_B
Node* MakeFamily() {
    Node* parent = Node::Create("parent");
    Node* a = Node::Create("Item_A", parent);
    // The grandchild shares the "Item_" prefix with its parent, so a search that went too deep
    // could find it.
    Node::Create("Item_Grand", a);
    Node::Create("Other", parent);
    Node::Create("Item_B", parent);
    return parent;
}

// Moves position, rotation and scale all away from their defaults, so a reset that misses one of
// them is caught.
void Displace(Node* n) {
    n->SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    n->SetLocalEulerAngles(Vec3(10.0f, 20.0f, 30.0f));
    n->SetLocalScale(Vec3(2.0f));
}

bool IsReset(const Node* n) {
    return n->localPosition() == Vec3(0.0f) && n->localRotation() == engine::IdentityQuat() &&
           n->localScale() == Vec3(1.0f);
}

}  // namespace

TEST_F(TransformUtilTest, ResetAndResetChildrenLocalsRestoreTheLocalPlacement) {
    Node* parent = MakeFamily();
    Displace(parent);
    for (Node* c : TransformUtil::GetChildrenGameObject(parent)) Displace(c);
    Displace(parent->GetChild(0)->GetChild(0));

    // The parent is still displaced at this point, which lets the test see that resetting the
    // children leaves it alone.
    TransformUtil::ResetChildrenLocals(parent);
    for (Node* c : TransformUtil::GetChildrenGameObject(parent)) EXPECT_TRUE(IsReset(c)) << c->name();
    EXPECT_FALSE(IsReset(parent));
    EXPECT_FALSE(IsReset(parent->GetChild(0)->GetChild(0)));  // direct children only
    TransformUtil::Reset(parent);
    EXPECT_TRUE(IsReset(parent));
}

TEST_F(TransformUtilTest, SetScalePostionSetsAnEvenScaleThenThePosition) {
    Node* n = Node::Create("n");
    // The scale comes first in the arguments, then x, y and z.
    TransformUtil::SetScalePostion(n, 0.5f, 1.0f, -2.0f, 3.0f);
    EXPECT_EQ(n->localScale(), Vec3(0.5f));
    EXPECT_EQ(n->localPosition(), Vec3(1.0f, -2.0f, 3.0f));
}

TEST_F(TransformUtilTest, ChildrenAreListedAndVisitedInChildOrder) {
    Node* parent = MakeFamily();
    std::vector<std::string> listed, visited;
    for (Node* c : TransformUtil::GetChildrenGameObject(parent)) listed.push_back(c->name());
    // An action that adds a child does not make the walk visit it.
    TransformUtil::ActionChild(parent, [&](Node* c) {
        visited.push_back(c->name());
        // Each visit adds to the list being walked; a walk over the live children would keep
        // meeting new ones and never end.
        Node::Create("Added", parent);
    });
    const std::vector<std::string> order = {"Item_A", "Other", "Item_B"};
    EXPECT_EQ(listed, order);
    EXPECT_EQ(visited, order);
    EXPECT_TRUE(TransformUtil::GetChildrenGameObject(Node::Create("leaf")).empty());
}

TEST_F(TransformUtilTest, DeleteAllChildrenDestroysThemBeforeReturning) {
    Node* parent = MakeFamily();
    // The references read false once their node is destroyed, which a plain pointer could not
    // show.
    std::vector<engine::Ref<Node>> kids;
    for (Node* c : TransformUtil::GetChildrenGameObject(parent)) kids.emplace_back(c);
    TransformUtil::DeleteAllChildren(parent);
    // No frame is stepped in between, so a deletion put off to the end of the frame would fail
    // here.
    EXPECT_EQ(parent->childCount(), 0);
    for (const auto& k : kids) EXPECT_FALSE(k);
    TransformUtil::DeleteAllChildren(parent);  // nothing left: nothing happens
    EXPECT_TRUE(parent->IsAlive());
}

TEST_F(TransformUtilTest, FindChildByNameStartWithLooksAtDirectChildrenOnly) {
    Node* parent = MakeFamily();
    // Two children match, and the first in child order wins.
    EXPECT_EQ(TransformUtil::FindChildByNameStartWith(parent, "Item_")->name(), "Item_A");
    EXPECT_EQ(TransformUtil::FindChildByNameStartWith(parent, "Oth")->name(), "Other");
    // Only the grandchild's name starts this way, so nothing is found.
    EXPECT_EQ(TransformUtil::FindChildByNameStartWith(parent, "Item_G"), nullptr);
    // An empty prefix matches every child, so the first one is returned.
    EXPECT_EQ(TransformUtil::FindChildByNameStartWith(parent, "")->name(), "Item_A");
    EXPECT_EQ(TransformUtil::FindChildByNameStartWith(parent, "Item_A_longer"), nullptr);
}

/*
 * Exercises the engine's node tree: typed component lookups, parenting, Euler angles, cloning,
 * active state and the layer table. The tests build nodes with Node::Create under the TestWorld
 * fixture, change them through their own methods and read the result back, usually in world space,
 * so the tree's own math is what gets checked. The small component types at the top supply the
 * awkward cases: several base classes for the lookups, and a handle to another node for the clone.
 */
#include <cmath>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using Nodes = TestWorld;

namespace {

// Compares within 0.0001 because turns go through floating-point math and a 90 degree rotation
// rarely lands on exact zeros and ones.
void ExpectVec(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Pointer : public engine::Cloneable<Pointer> {
public:
    engine::Ref<engine::Node> target;
    // The clone test relies on this call: a target inside the copied subtree must become its copy,
    // while one outside keeps pointing at the same node.
    void OnCloned(const engine::CloneMap& map) override { engine::RemapRef(target, map); }
};

// A second base ahead of Component puts the component part at an offset inside the object, and
// a listener base behind it is reached by a cross cast.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Padding {
    virtual ~Padding() = default;
    // With a vtable pointer of 8 bytes these three doubles bring the base to 32 bytes, so the
    // Component part of Listening cannot share the object's start address.
    double pad[3] = {};
};
class Plain : public engine::Component {};
class Listening : public Padding, public engine::Component, public Listener {};
// Adds nothing of its own, but is also a Listening, so a lookup that compared exact types would
// miss it.
class DeeperListening : public Listening {};

} // namespace

TEST_F(Nodes, ComponentLookupsMatchDynamicCastForEveryKindAndAskAgain) {
    engine::Node* n = engine::Node::Create("mixed");
    Plain* plain = n->AddComponent<Plain>();
    Listening* listening = n->AddComponent<Listening>();
    // Must be added after listening: both match GetComponent<Listening>(), and the test expects
    // the first one added.
    DeeperListening* deeper = n->AddComponent<DeeperListening>();
    // Twice: the second round reads the remembered answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& c : n->components()) {
            EXPECT_EQ(engine::ComponentCast<Listener>(c.get()), dynamic_cast<Listener*>(c.get()));
            EXPECT_EQ(engine::ComponentCast<Listening>(c.get()), dynamic_cast<Listening*>(c.get()));
            EXPECT_EQ(engine::ComponentCast<Plain>(c.get()), dynamic_cast<Plain*>(c.get()));
            EXPECT_EQ(engine::ComponentCast<engine::Text>(c.get()), nullptr);
        }
        EXPECT_EQ(n->GetComponent<Listening>(), listening);
        EXPECT_EQ(n->GetComponent<DeeperListening>(), deeper);
        EXPECT_EQ(n->GetComponent<Plain>(), plain);
        // The cast gives the address of the Listener part inside the object, which is what the
        // lookup has to return. Of the three components two are Listeners, in the order they were
        // added.
        EXPECT_EQ(n->GetComponent<Listener>(), static_cast<Listener*>(listening));
        EXPECT_EQ(n->GetComponents<Listener>().size(), 2u);
        EXPECT_EQ(n->GetComponents<Listener>()[1], static_cast<Listener*>(deeper));
        EXPECT_EQ(n->GetComponent<engine::Text>(), nullptr);
    }
    EXPECT_EQ(engine::ComponentCast<Listener>(nullptr), nullptr);
    // The adjusted pointer is a usable object, not just an equal address.
    n->GetComponent<Listener>()->heard = 3;
    EXPECT_EQ(listening->heard, 3);
}

TEST_F(Nodes, SetParentKeepsOrResetsTheWorldPlacement) {
    engine::Node* parent = engine::Node::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    engine::Node* child = engine::Node::Create("child");
    child->SetLocalPosition({1, 2, 3});

    // Keeping the world placement means the local values must absorb the parent's: the child's
    // local scale has to become 0.5 to cancel the parent's 2.
    child->SetParent(parent, true);
    ExpectVec(child->position(), {1, 2, 3});
    ExpectVec(child->lossyScale(), {1, 1, 1});

    engine::Node* other = engine::Node::Create("other");
    other->SetLocalPosition({1, 0, 0});
    // Here the local values stay and the world placement follows from them.
    other->SetParent(parent, false);
    ExpectVec(other->localPosition(), {1, 0, 0});
    // +x turned 90 degrees about y points to -z, doubled, then moved by the parent.
    ExpectVec(other->position(), {10, 0, -2});
}

TEST_F(Nodes, EulerAnglesReadBackInZeroTo360) {
    engine::Node* n = engine::Node::Create("n");
    // The x angles stay within 90 degrees of zero, since a steeper tilt can also be written as
    // another triple and need not read back as given. At exactly -90 the y and z turns merge, and
    // the test wants both read back as zero.
    const engine::Vec3 cases[] = {{-90, 0, 0}, {10, -30, 0}, {0, 0, -45}, {30, 200, 10}};
    const engine::Vec3 expected[] = {{270, 0, 0}, {10, 330, 0}, {0, 0, 315}, {30, 200, 10}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        n->SetLocalEulerAngles(cases[i]);
        const engine::Vec3 e = n->localEulerAngles();
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(e[k], 0.0f);
            // The upper bound is strict: a full turn has to read back as 0, not 360.
            EXPECT_LT(e[k], 360.0f);
        }
        ExpectVec(e, expected[i]);
    }
}

// Both cases end elsewhere if the order changes. With y before x, forward would finish at +x
// instead of -y; with y before z, up would finish at -x instead of +z.
TEST_F(Nodes, EulerOrderTurnsAboutZThenXThenY) {
    engine::Node* n = engine::Node::Create("n");
    n->SetLocalEulerAngles({90, 90, 0});
    // Forward (+z) turned 90 about x points down (-y); the y turn leaves it there.
    ExpectVec(n->rotation() * engine::Vec3(0, 0, 1), {0, -1, 0});
    n->SetLocalEulerAngles({0, 90, 90});
    // Up (+y) turned 90 about z points to -x, then 90 about y to +z.
    ExpectVec(n->rotation() * engine::Vec3(0, 1, 0), {0, 0, 1});
}

TEST_F(Nodes, CloneCopiesTheSubtreeWithComponentsAndRemapsInnerHandles) {
    engine::Node* src = engine::Node::Create("Panel_Test");
    engine::Node* label = engine::Node::Create("Text", src);
    label->AddComponent<engine::Text>()->text = "hello";
    auto* ptr = src->AddComponent<Pointer>();
    ptr->target = label;
    engine::Node* outside = engine::Node::Create("outside");
    auto* ptr2 = label->AddComponent<Pointer>();
    ptr2->target = outside;
    src->SetLayer(engine::Layers::NameToLayer("Effect"));

    engine::Node* copy = engine::Node::Instantiate(src, nullptr);
    EXPECT_EQ(copy->name(), "Panel_Test");
    EXPECT_NE(copy, src);
    // Stops the test here on failure, because the next line takes child 0.
    ASSERT_EQ(copy->childCount(), 1);
    engine::Node* copiedLabel = copy->GetChild(0);
    EXPECT_EQ(copiedLabel->GetComponent<engine::Text>()->text, "hello");
    EXPECT_EQ(copy->GetComponent<Pointer>()->target.get(), copiedLabel);
    EXPECT_EQ(copiedLabel->GetComponent<Pointer>()->target.get(), outside);
    EXPECT_EQ(copy->layer(), engine::Layers::NameToLayer("Effect"));
}

TEST_F(Nodes, ActiveInHierarchyFollowsAncestors) {
    engine::Node* a = engine::Node::Create("a");
    engine::Node* b = engine::Node::Create("b", a);
    // Only the parent's flag changes: b keeps its own, so switching a back on is enough to make b
    // active again.
    a->SetActive(false);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(Nodes, LayerTableNamesTheSystemLayers) {
    for (const char* name : {"UI", "QR", "Effect", "Toilet", "Ham", "Default"}) {
        const int l = engine::Layers::NameToLayer(name);
        EXPECT_GE(l, 0) << name;
        EXPECT_EQ(engine::Layers::LayerToName(l), name);
    }
    // An unknown name gives -1, which must not be used as a shift count for a mask.
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(engine::Layers::GetMask({"Toilet"}), 1 << engine::Layers::NameToLayer("Toilet"));
}

TEST_F(Nodes, ANodeCannotBecomeItsOwnDescendant) {
    engine::Node* a = engine::Node::Create("a");
    engine::Node* b = engine::Node::Create("b", a);
    // b is already below a, so this would close a loop in which a walk up the parents never
    // reaches a root.
    EXPECT_THROW(a->SetParent(b), std::invalid_argument);
}

/*
 * Casts rays at colliders placed on nodes and checks what comes back: distance, point, normal,
 * node and collider. Most tests share one ray along the z axis, so the expected distances can be
 * worked out from the shapes' sizes and positions. The later tests cover what keeps a collider
 * from being hit, such as layer masks, range, inactive nodes and a start inside the shape, and how
 * node scale and rotation carry over to the shape.
 */
#include <string>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "tests/support/TestWorld.h"

using Physics = TestWorld;

namespace {

void ExpectVec(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Makes a node with one collider of type C and returns the collider; the node is reached through
// its node().
template <class C>
C* Put(const std::string& name, const engine::Vec3& pos, int layer = 0) {
    engine::Node* n = engine::Node::Create(name);
    n->SetPosition(pos);
    n->SetLayer(layer);
    return n->AddComponent<C>();
}

// Starts at z = -10 and runs towards +z, so a surface at z is hit at distance z + 10.
const engine::Ray kAlongZ(engine::Vec3(0, 0, -10), engine::Vec3(0, 0, 1));

}  // namespace

TEST_F(Physics, EachShapeIsHitAtItsSurfaceWithItsNormal) {
    struct Case {
        const char* name;
        engine::Collider* collider;
        float distance;
        engine::Vec3 normal;
    };
    auto* sphere = Put<engine::SphereCollider>("sphere", {0, 0, 0});
    // The front of the sphere is at z = -2, giving 8.
    sphere->radius = 2;
    auto* box = Put<engine::BoxCollider>("box", {0, 0, 0});
    // The size is the full edge length: 4 along z puts the near face at -2, again 8.
    box->size = {1, 1, 4};
    auto* capsule = Put<engine::CapsuleCollider>("capsule", {0, 0, 0});
    capsule->direction = 2;  // along z: the round end faces the ray
    // The height includes the round ends, so the tip is at z = -3 and the distance 7. If the
    // radius were added on top, it would be 6.
    capsule->height = 6;
    capsule->radius = 1;
    auto* side = Put<engine::CapsuleCollider>("capsuleSide", {0, 0, 0});
    side->radius = 1.5f;  // along y: the ray meets the cylinder
    auto* plane = Put<engine::PlaneCollider>("plane", {0, 0, 0});
    plane->node()->SetLocalEulerAngles({-90, 0, 0});  // the ground plane turned to face -z
    const Case cases[] = {
        {"sphere", sphere, 8, {0, 0, -1}},       {"box", box, 8, {0, 0, -1}},      {"capsule", capsule, 7, {0, 0, -1}},
        {"capsuleSide", side, 8.5f, {0, 0, -1}}, {"plane", plane, 10, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // All five shapes sit at the origin, so only the one under test is enabled; otherwise the
        // nearest would answer for the others.
        for (const Case& other : cases) other.collider->SetEnabled(&other == &c);
        auto hit = engine::Physics::Raycast(kAlongZ);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        ExpectVec(hit->normal, c.normal);
        ExpectVec(hit->point, kAlongZ.GetPoint(c.distance));
        EXPECT_EQ(hit->node.get(), c.collider->node()) << c.name;
        EXPECT_EQ(hit->collider.get(), c.collider) << c.name;
    }
}

TEST_F(Physics, NearestHitWinsWithinTheDistanceAndTheMask) {
    const int toilet = engine::Layers::NameToLayer("Toilet");
    Put<engine::SphereCollider>("near", {0, 0, 0});
    Put<engine::SphereCollider>("mark", {0, 0, 5}, toilet);
    auto hit = engine::Physics::Raycast(kAlongZ);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "near");
    // The mask has one bit for each layer. With only the Toilet bit set the nearer sphere on layer
    // 0 is passed over.
    hit = engine::Physics::Raycast(kAlongZ, 100, 1 << toilet);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "mark");
    EXPECT_FALSE(engine::Physics::Raycast(kAlongZ, 14, 1 << toilet));  // the mark begins at 14.5
    // The limit is inclusive: the mark's surface at 5 - 0.5 + 10 = 14.5 is still hit with a range
    // of exactly 14.5.
    EXPECT_TRUE(engine::Physics::Raycast(kAlongZ, 14.5f, 1 << toilet));
    EXPECT_EQ(engine::Physics::RaycastAll(kAlongZ).size(), 2u);
    // All hits come back nearest first.
    EXPECT_EQ(engine::Physics::RaycastAll(kAlongZ)[0].node->name(), "near");
}

TEST_F(Physics, IgnoredLayersInactiveCollidersAndMisses) {
    auto* s = Put<engine::SphereCollider>("ignored", {0, 0, 0}, engine::Layers::NameToLayer("Ignore Raycast"));
    EXPECT_FALSE(engine::Physics::Raycast(kAlongZ));
    // A distance of 0 means no limit, as the surface is 9.5 away and still hit. The full mask also
    // shows that only the default mask leaves this layer out.
    EXPECT_TRUE(engine::Physics::Raycast(kAlongZ, 0, ~0));
    s->node()->SetLayer(0);
    s->node()->SetActive(false);
    EXPECT_FALSE(engine::Physics::Raycast(kAlongZ));
    s->node()->SetActive(true);
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // Behind the origin, sideways, inside, and without direction: nothing.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 0, -10}, {0, 0, -1})));
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({3, 0, -10}, {0, 0, 1})));
    // A ray that starts inside the sphere does not report the surface on its way out.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1})));
    engine::Ray none;
    none.direction = engine::Vec3(0);
    EXPECT_FALSE(engine::Physics::Raycast(none));
}

TEST_F(Physics, CollidersTakeTheNodePlacementAndScale) {
    engine::Node* parent = engine::Node::Create("parent");
    parent->SetPosition({0, 0, 20});
    // A cube of side 1 turned by 45 degrees reaches 0.707 along z, and the scale of 4 stretches
    // that to 2.83. The near corner is then at about 17.17 and the distance about 27.17, inside
    // the bounds below.
    parent->SetLocalScale({1, 1, 4});
    engine::Node* child = engine::Node::Create("box", parent);
    child->SetLocalEulerAngles({0, 45, 0});
    child->AddComponent<engine::BoxCollider>();
    // Unrotated parent scale stretches along z, then the child is turned: hit the near corner.
    auto hit = engine::Physics::Raycast(kAlongZ);
    ASSERT_TRUE(hit);
    EXPECT_LT(hit->distance, 30.0f - 0.5f);
    EXPECT_GT(hit->distance, 30.0f - 4.0f);
    // Uneven scaling changes the length of a transformed normal, so it has to be brought back to
    // 1.
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
    EXPECT_LT(hit->normal.z, 0.0f);

    auto* flat = Put<engine::PlaneCollider>("floor", {0, -1, 0});
    flat->size = {2, 2};
    // At x = 5 the ray passes outside the 2 by 2 plane, which reaches only 1 to each side of its
    // centre.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({5, 10, 0}, {0, -1, 0})));
    flat->size = {0, 0};  // unlimited
    auto down = engine::Physics::Raycast(engine::Ray({5, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(down);
    // From y = 10 down to the floor at y = -1.
    EXPECT_NEAR(down->distance, 11.0f, 1e-4f);
    ExpectVec(down->normal, {0, 1, 0});
    auto up = engine::Physics::Raycast(engine::Ray({5, -10, 0}, {0, 1, 0}));
    ASSERT_TRUE(up);
    ExpectVec(up->normal, {0, -1, 0});  // two-sided, facing the ray
}

/*
 * Checks the building and changing of meshes: rectangles, combined meshes, footprints of boxes and
 * a skinned belt, along with the bounds computed from them. The tests run in the TestWorld
 * fixture, which the alias renames for this group. Vertex order matters throughout, because
 * triangles, texture coordinates and bone weights refer to vertices by position. Many expected
 * tables are therefore compared exactly, and computed positions with a small tolerance.
 */
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "tests/support/TestWorld.h"
#include "util/MeshUtil.h"

using MeshUtilTest = TestWorld;
using engine::Vec2;
using engine::Vec3;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(MeshUtilTest, RectangleVertexAndTriangleTable) {
    auto flat = MeshUtil::CreateRectangle(2, 4, false);
    // The rectangle is centred on the origin and numbered row by row, with x running first. Width
    // 2 and length 4 give x from -1 to 1 and z from -2 to 2.
    EXPECT_EQ(flat->vertices, (std::vector<Vec3>{{-1, 0, -2}, {1, 0, -2}, {-1, 0, 2}, {1, 0, 2}}));
    // Both triangles wind the same way. For the first, the edges (0, 0, 4) and (2, 0, 4) have the
    // cross product (0, 8, 0), which points along the normals.
    EXPECT_EQ(flat->triangles(), (std::vector<int>{0, 2, 3, 0, 3, 1}));
    EXPECT_EQ(flat->uv, (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(flat->normals, std::vector<Vec3>(4, Vec3(0, 1, 0)));
    ExpectVec(flat->bounds.size(), {2, 0, 4});

    auto upright = MeshUtil::CreateRectangle(1.1f, 1.1f, true);
    EXPECT_EQ(upright->vertices,
              (std::vector<Vec3>{{-0.55f, -0.55f, 0}, {0.55f, -0.55f, 0}, {-0.55f, 0.55f, 0}, {0.55f, 0.55f, 0}}));
    EXPECT_EQ(upright->normals, std::vector<Vec3>(4, Vec3(0, 1, 0)));

    auto part = MeshUtil::CreateRectangle(1, 1, 0.25f, 0.5f, 0.5f, 0.25f, false);
    // The four numbers are start and size of the texture part: u runs from 0.25 to 0.25 + 0.5 =
    // 0.75, v from 0.5 to 0.5 + 0.25 = 0.75.
    EXPECT_EQ(part->uv, (std::vector<Vec2>{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}}));
}

TEST_F(MeshUtilTest, BoundsAsTheyAreMovedAndInTheWorld) {
    auto m = MeshUtil::CreateRectangle(2, 2, false);
    const engine::Bounds b = MeshUtil::GetBounds(*m);
    ExpectVec(b.min(), {-1, 0, -1});
    ExpectVec(b.max(), {1, 0, 1});
    const engine::Bounds moved = MeshUtil::GetBounds(*m, glm::translate(engine::Mat4(1.0f), Vec3(0, 3, 0)));
    ExpectVec(moved.center, {0, 3, 0});
    engine::Node* n = engine::Node::Create("n");
    n->SetPosition({5, 0, 0});
    n->SetLocalScale({3, 1, 1});
    // Scale applies before position: x from -1 to 1 becomes -3 to 3, then moves by 5 to 2 to 8.
    const engine::Bounds world = MeshUtil::GetBounds(*m, *n);
    ExpectVec(world.min(), {2, 0, -1});
    ExpectVec(world.max(), {8, 0, 1});
    EXPECT_EQ(MeshUtil::GetBounds(engine::Mesh()), engine::Bounds());
}

TEST_F(MeshUtilTest, CombiningRaisesLaterIndicesAndKeepsTheOnlyMesh) {
    auto a = MeshUtil::CreateRectangle(1, 1, false);
    auto b = MeshUtil::Move(MeshUtil::CreateRectangle(1, 1, false), Vec3(3, 0, 0));
    auto both = MeshUtil::CombineMeshes({a, nullptr, b});
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->vertexCount(), 8);
    // The second mesh's indices are raised by the four vertices before it, so 0, 2, 3 becomes 4,
    // 6, 7. The null entry between the meshes adds nothing.
    EXPECT_EQ(both->triangles(), (std::vector<int>{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5}));
    EXPECT_EQ(both->uv.size(), 8u);
    EXPECT_EQ(both->normals, std::vector<Vec3>(8, Vec3(0, 1, 0)));
    ExpectVec(both->bounds.max(), {3.5f, 0, 0.5f});

    // A single mesh comes back as the same object, not a copy, so a later Move on the result also
    // changes the input.
    EXPECT_EQ(MeshUtil::CombineMeshes({a}), a);
    EXPECT_EQ(MeshUtil::CombineMeshes({}), nullptr);

    // Coordinates follow the first mesh; a later mesh without them gets zeros.
    auto bare = std::make_shared<engine::Mesh>(*a);
    bare->uv.clear();
    auto mixed = MeshUtil::CombineMeshes({a, bare});
    EXPECT_EQ(mixed->uv.size(), 8u);
    EXPECT_EQ(mixed->uv[7], Vec2(0, 0));
    EXPECT_TRUE(MeshUtil::CombineMeshes({bare, a})->uv.empty());

    // A mesh whose triangles sit in a later sub-mesh still counts.
    auto sub = std::make_shared<engine::Mesh>(*a);
    sub->SetTriangles({}, 0);
    sub->SetTriangles({0, 1, 2}, 1);
    // Six indices come from the first mesh and three from sub-mesh 1 of the second, whose sub-mesh
    // 0 was emptied.
    EXPECT_EQ(MeshUtil::CombineMeshes({a, sub})->triangles().size(), 9u);
}

TEST_F(MeshUtilTest, MoveChangesTheMeshItself) {
    auto m = MeshUtil::CreateRectangle(2, 2, false);
    auto same = MeshUtil::Move(m, Vec3(1, 2, 3));
    // The return value is the argument itself, which allows chaining; a caller that needs the old
    // mesh has to copy it first.
    EXPECT_EQ(same, m);
    ExpectVec(m->vertices[0], {0, 2, 2});
    ExpectVec(m->bounds.center, {1, 2, 3});
}

TEST_F(MeshUtilTest, FootprintsOfBoxesLieOnTheGround) {
    // Boxes are given as centre and size. The second spans x from -4.5 to -3.5 and z from -2 to 2,
    // hence its last corner (-3.5, 0, 2).
    const std::vector<engine::Bounds> boxes = {engine::Bounds({1, 5, 1}, {2, 10, 2}),
                                               engine::Bounds({-4, -3, 0}, {1, 1, 4})};
    auto m = MeshUtil::CreateMeshFromBounds_ignoreY(boxes);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 8);
    for (const Vec3& v : m->vertices) EXPECT_EQ(v.y, 0.0f);
    ExpectVec(m->vertices[0], {0, 0, 0});
    ExpectVec(m->vertices[7], {-3.5f, 0, 2});
    EXPECT_EQ(MeshUtil::CreateMeshFromBounds_ignoreY({}), nullptr);
}

TEST_F(MeshUtilTest, BeltHasOneBonePerCrossLine) {
    engine::Node* belt = MeshUtil::CreateBelt(2, 6, 4);
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->name(), "Belt");
    auto* smr = belt->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    auto mesh = smr->sharedMesh;
    ASSERT_EQ(mesh->vertexCount(), 8);
    ExpectVec(mesh->vertices[5], {1, 0, 4});
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5}));
    EXPECT_EQ(mesh->boneWeights[5].boneIndex0, 2);
    EXPECT_EQ(mesh->boneWeights[5].weight0, 1.0f);
    ASSERT_EQ(smr->bones.size(), 4u);
    EXPECT_EQ(smr->bones[3]->name(), "bone3");
    ExpectVec(smr->bones[3]->localPosition(), {0, 0, 6});
    EXPECT_EQ(smr->sharedMaterial()->shader()->name(), "Diffuse");
    // Moving a bone moves its cross line only.
    smr->bones[3]->SetLocalPosition({0, 2, 6});
    // Baking applies the current bone positions. Vertex 6 belongs to bone 3 and rises by 2, while
    // vertex 4 on the line before stays put.
    auto baked = smr->BakeMesh();
    ExpectVec(baked->vertices[6], {-1, 2, 6});
    ExpectVec(baked->vertices[4], {-1, 0, 4});
    // One cross line has no neighbour to form a strip with, so no belt is made.
    EXPECT_EQ(MeshUtil::CreateBelt(2, 6, 1), nullptr);
}

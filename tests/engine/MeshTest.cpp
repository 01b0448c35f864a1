/*
 * Tests mesh data from raw triangles up to what a renderer makes of it: normals, bounds and
 * sub-meshes, reading OBJ text, then skinning, blend shapes and world bounds. Most tests start
 * from the same unit square and change it, so the expected numbers can be worked out by hand.
 * Derived data such as normals and bounds is refreshed only when asked for, which is why
 * Recalculate calls follow edits to the vertices. The skinned tests build small bone trees and
 * bake them into a plain mesh to read the result.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "tests/support/TestWorld.h"

using Meshes = TestWorld;

namespace {

void ExpectVec(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A unit square in the ground plane, wound so its normal points up.
std::shared_ptr<engine::Mesh> Square() {
    auto m = std::make_shared<engine::Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    // For the first triangle the edges from vertex 0 are (0, 0, 1) and (1, 0, 1), whose cross
    // product is (0, 1, 0). Changing the index order would turn the normals over.
    m->SetTriangles({0, 2, 3, 0, 3, 1});
    return m;
}

}  // namespace

TEST_F(Meshes, NormalsFollowTheWindingAndUnusedVerticesGetNone) {
    auto m = Square();
    m->vertices.push_back({5, 5, 5});
    m->RecalculateNormals();
    ASSERT_EQ(m->normals.size(), 5u);
    for (int i = 0; i < 4; ++i) ExpectVec(m->normals[static_cast<size_t>(i)], {0, 1, 0});
    // No triangle uses this vertex, so it gets a zero normal and not the result of dividing by a
    // zero length.
    ExpectVec(m->normals[4], {0, 0, 0});
    m->SetTriangles({0, 3, 2, 0, 1, 3});
    m->RecalculateNormals();
    ExpectVec(m->normals[0], {0, -1, 0});
}

TEST_F(Meshes, BoundsEncloseTheVerticesOrSitAtTheOriginWhenEmpty) {
    auto m = Square();
    // Bounds take in vertices that no triangle uses, so this lone point stretches the box to -2 in
    // x and 3 in y.
    m->vertices.push_back({-2, 3, 0.5f});
    m->RecalculateBounds();
    ExpectVec(m->bounds.min(), {-2, 0, 0});
    ExpectVec(m->bounds.max(), {1, 3, 1});
    m->Clear();
    m->RecalculateBounds();
    EXPECT_EQ(m->bounds, engine::Bounds());
    EXPECT_EQ(m->subMeshCount(), 1);
}

TEST_F(Meshes, SubMeshesKeepTheirOwnTrianglesAndJoinInOrder) {
    auto m = Square();
    // Setting sub-mesh 2 on a mesh that has one makes the count 3 and leaves sub-mesh 1 empty.
    // Reading an index outside the range also gives an empty list.
    m->SetTriangles({0, 1, 2}, 2);
    EXPECT_EQ(m->subMeshCount(), 3);
    EXPECT_TRUE(m->GetTriangles(1).empty());
    EXPECT_TRUE(m->GetTriangles(7).empty());
    EXPECT_TRUE(m->GetTriangles(-1).empty());
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 2, 3, 0, 3, 1, 0, 1, 2}));
    EXPECT_TRUE(m->IsValid());
    // Index 9 is stored although there are only 4 vertices; it is IsValid that reports it, not
    // SetTriangles.
    m->SetTriangles({0, 1, 9}, 1);
    EXPECT_FALSE(m->IsValid());
    // Without a sub-mesh index the call replaces the whole set, so the count falls back to 1.
    m->SetTriangles({0, 1, 2, 3});
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_FALSE(m->IsValid());  // not whole triangles
    m->SetSubMeshCount(0);
    // A mesh keeps at least one sub-mesh, even when asked for none.
    EXPECT_EQ(m->subMeshCount(), 1);
}

// Vertices are numbered as the face corners first use them, so the quad's corners 1, 4, 3, 2
// become 0 to 3 and are cut into a fan: 0 1 2 and 0 2 3. Negative indices count back from the last
// position read: with 4 positions -4 is 1, -2 is 3 and -3 is 2. The second face thus repeats known
// pairs and adds no vertex.
TEST_F(Meshes, ObjTextGivesVerticesPerCornerAndSubMeshesPerMaterial) {
    const std::string obj =
        "# quad and a triangle\n"
        "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "usemtl a\n"
        "f 1/1 4/4 3/3 2/2\n"
        "usemtl b\n"
        "f -4/1 -2/3 -3/2\n";
    auto m = engine::Mesh::FromObj(obj);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 4);  // same position and coordinate: shared
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m->GetTriangles(1).size(), 3u);
    ASSERT_EQ(m->uv.size(), 4u);
    EXPECT_EQ(m->uv[1], engine::Vec2(0, 1));
    // The text has no normals, so they are worked out from the winding.
    ExpectVec(m->normals[0], {0, 1, 0});
    ExpectVec(m->bounds.max(), {1, 0, 1});
}

// One bad index refuses the whole mesh: a vertex past the end, a word in place of a number, or a
// texture coordinate when none were given.
TEST_F(Meshes, ObjTextWithoutFacesOrWithBadIndicesGivesNothing) {
    EXPECT_EQ(engine::Mesh::FromObj("v 0 0 0\nv 1 0 0\n"), nullptr);
    EXPECT_EQ(engine::Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"), nullptr);
    EXPECT_EQ(engine::Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n"), nullptr);
    EXPECT_EQ(engine::Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n"), nullptr);
    EXPECT_EQ(engine::Mesh::Load("Data/Mesh/NoSuchMesh"), nullptr);
}

// With three vertices the valid indices are 1 to 3 and -3 to -1; zero names nothing. Range checks
// must come before any negation or narrowing, or the extreme values could wrap round to a real
// vertex.
TEST_F(Meshes, ObjIndicesAtTheEdgesOfTheirRangeNameTheRightVertexOrNothing) {
    struct Case { const char* face; bool reads; };
    const Case cases[] = {
        {"f -9223372036854775808 1 2\n", false},  // the most negative long: no counterpart to negate
        {"f 9223372036854775807 1 2\n", false},
        {"f 99999999999999999999 1 2\n", false},   // beyond long
        {"f -4 1 2\n", false},                      // one before the first vertex
        {"f 0 1 2\n", false},
        {"f -3 -2 -1\n", true},
        {"f 1/-1 2 3\n", false},                   // no texture coordinates to count back from
    };
    for (const auto& c : cases) {
        const auto m = engine::Mesh::FromObj(std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + c.face);
        EXPECT_EQ(m != nullptr, c.reads) << c.face;
        if (m) {
            EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2})) << c.face;
            ExpectVec(m->vertices[2], {0, 1, 0});
        }
    }
}

TEST_F(Meshes, PackagedConeLoadsAsAClosedMeshStandingOnTheOrigin) {
    auto m = engine::Mesh::Load("Data/Mesh/Cone");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Cone");
    EXPECT_TRUE(m->IsValid());
    ExpectVec(m->bounds.min(), {-0.5f, 0, -0.5f}, 1e-3f);
    ExpectVec(m->bounds.max(), {0.5f, 1, 0.5f}, 1e-3f);
    // Every face points away from the cone's middle.
    const auto tris = m->triangles();
    const engine::Vec3 middle(0, 0.3f, 0);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto& a = m->vertices[static_cast<size_t>(tris[i])];
        const auto& b = m->vertices[static_cast<size_t>(tris[i + 1])];
        const auto& c = m->vertices[static_cast<size_t>(tris[i + 2])];
        const engine::Vec3 n = glm::cross(b - a, c - a);
        // The cross product is the face normal, and the other vector runs from an inner point to
        // the face's centre. A cone is convex, so the two agree in direction for each face that is
        // wound outwards.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - middle), 0.0f) << "face " << i / 3;
    }
}

TEST_F(Meshes, SkinnedMeshFollowsItsBonesAndBlendShapes) {
    engine::Node* root = engine::Node::Create("model");
    engine::Node* b0 = engine::Node::Create("joint_A", root);
    engine::Node* b1 = engine::Node::Create("joint_B", b0);
    b1->SetLocalPosition({0, 0, 1});
    engine::Node* body = engine::Node::Create("body", root);
    auto* smr = body->AddComponent<engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh->SetTriangles({0, 1, 2});
    // Each entry is four bone indices followed by their four weights. Vertex 0 follows joint_A,
    // vertex 1 joint_B, and vertex 2 half of each.
    mesh->boneWeights = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0.5f, 0.5f, 0, 0}};
    // A bind pose takes a vertex from mesh space to the bone's space as the bone stood at binding.
    // It has to be taken before joint_B moves below, or that move would cancel out.
    mesh->bindposes = {b0->worldToLocalMatrix() * body->localToWorldMatrix(),
                       b1->worldToLocalMatrix() * body->localToWorldMatrix()};
    mesh->blendShapes.push_back({"lift", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}});
    smr->sharedMesh = mesh;
    // The result is the number of names not found. The missing bone keeps an empty slot, so the
    // indices in boneWeights still match.
    EXPECT_EQ(smr->BindBones(root, {"joint_A", "joint_B", "joint_missing"}), 1);
    EXPECT_EQ(smr->bones[1].get(), b1);
    EXPECT_FALSE(smr->bones[2]);

    // At the bind pose nothing moves.
    auto baked = smr->BakeMesh();
    ExpectVec(baked->vertices[1], {0, 0, 1});

    // joint_B moves 2 along z and the shape lifts by half its (0, 1, 0). Vertex 0 only rises,
    // vertex 1 goes from z 1 to 3, and vertex 2, half bound, goes to 1 + 0.5 * 2 = 2.
    b1->SetLocalPosition({0, 0, 3});
    smr->SetBlendShapeWeight(0, 50);
    baked = smr->BakeMesh();
    ExpectVec(baked->vertices[0], {0, 0.5f, 0});
    ExpectVec(baked->vertices[1], {0, 0.5f, 3});
    ExpectVec(baked->vertices[2], {1, 0.5f, 2});
    ExpectVec(mesh->vertices[1], {0, 0, 1});  // the shared mesh is untouched
}

// Weights can be set before there is a mesh, and indices never set read as 0. Valid indices end
// just below kMaxBlendShapes; those outside are tolerated without an exception.
TEST_F(Meshes, BlendShapeWeightsAreKeptByIndexWithinLimits) {
    auto* smr = engine::Node::Create("body")->AddComponent<engine::SkinnedMeshRenderer>();
    smr->SetBlendShapeWeight(13, 100);
    smr->SetBlendShapeWeight(-1, 5);
    smr->SetBlendShapeWeight(engine::SkinnedMeshRenderer::kMaxBlendShapes, 5);
    EXPECT_EQ(smr->GetBlendShapeWeight(13), 100);
    EXPECT_EQ(smr->GetBlendShapeWeight(12), 0);
    EXPECT_EQ(smr->GetBlendShapeWeight(-1), 0);
    EXPECT_EQ(smr->GetBlendShapeWeight(5000), 0);
    // With no shared mesh there is nothing to bake, so callers must expect null.
    EXPECT_EQ(smr->BakeMesh(), nullptr);
}

// References to nodes inside the cloned tree are redirected to their copies. Were they left alone,
// the clone would be moved by the original's bones.
TEST_F(Meshes, ClonedSkinnedRendererPointsAtTheCopiedBones) {
    engine::Node* root = engine::Node::Create("model");
    engine::Node* bone = engine::Node::Create("bone0", root);
    auto* smr = engine::Node::Create("body", root)->AddComponent<engine::SkinnedMeshRenderer>();
    smr->bones = {engine::Ref<engine::Node>(bone)};
    smr->rootBone = bone;
    smr->SetBlendShapeWeight(2, 40);
    engine::Node* copy = engine::Node::Instantiate(root);
    auto* csmr = copy->Find("body")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(csmr, nullptr);
    EXPECT_EQ(csmr->bones[0].get(), copy->Find("bone0"));
    EXPECT_EQ(csmr->rootBone.get(), copy->Find("bone0"));
    EXPECT_EQ(csmr->GetBlendShapeWeight(2), 40);
}

TEST_F(Meshes, RendererBoundsAreTheWorldBoxOfTheMesh) {
    engine::Node* n = engine::Node::Create("quad");
    n->SetPosition({10, 0, 0});
    n->SetLocalScale({2, 2, 2});
    auto* mr = n->AddComponent<engine::MeshRenderer>();
    // Without a mesh the box shrinks to a point at the node's position.
    EXPECT_EQ(mr->bounds(), engine::Bounds(engine::Vec3(10, 0, 0), engine::Vec3(0)));
    mr->mesh = Square();
    // Square() does not compute bounds, and the renderer's box is built from the mesh's. Scaled by
    // 2 and moved by 10, x runs from 10 to 12 and z from 0 to 2.
    mr->mesh->RecalculateBounds();
    ExpectVec(mr->bounds().min(), {10, 0, 0});
    ExpectVec(mr->bounds().max(), {12, 0, 2});
}

/*
 * Runs the subtree walks over renderers and materials, and the builders for cone markers and
 * skinned shadows, on small node trees. MakeModel gives the first three tests the same tree, with
 * one material shared between two renderers and one slot left null. That shared material tells the
 * two kinds of access apart: materials() hands out a renderer's own copies, so a change made there
 * stays with that renderer, while a change to the shared object shows wherever it is used. The
 * last two tests check the built objects directly, down to bone weights and baked vertices.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "tests/support/TestWorld.h"
#include "util/GameObjectUtil.h"
#include "util/HierarchyUtility.h"

using engine::Node;
using HierarchyRender = TestWorld;

namespace {

// Gives a slot its own material object, with a name that can be recognised after a walk. Its
// shader starts as "Diffuse", which the shader test relies on.
std::shared_ptr<engine::Material> Named(const std::string& name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    m->name = name;
    return m;
}

// model ─┬─ body (skinned: m_body, m_eye)
//        ├─ empty ── prop (mesh: m_prop)
//        └─ cage (mesh: m_cage, shared with the prop's second slot)
struct Model {
    Node* root;
    engine::SkinnedMeshRenderer* body;
    engine::MeshRenderer* prop;
    engine::MeshRenderer* cage;
    std::shared_ptr<engine::Material> shared;
};

Model MakeModel() {
    Model m;
    m.root = Node::Create("model");
    m.body = Node::Create("body", m.root)->AddComponent<engine::SkinnedMeshRenderer>();
    m.body->SetSharedMaterials({Named("m_body"), Named("m_eye")});
    Node* empty = Node::Create("empty", m.root);
    m.prop = Node::Create("prop", empty)->AddComponent<engine::MeshRenderer>();
    m.shared = Named("m_cage");
    m.prop->SetSharedMaterials({Named("m_prop"), m.shared});
    m.cage = Node::Create("cage", m.root)->AddComponent<engine::MeshRenderer>();
    // The null second slot checks that the material walks pass over empty slots; the callbacks
    // read mat->name and could not take a null.
    m.cage->SetSharedMaterials({m.shared, nullptr});
    return m;
}

}  // namespace

TEST_F(HierarchyRender, RenderersAndTheirMaterialsAreVisitedInPreOrder) {
    Model m = MakeModel();
    // A second renderer on a node is not that node's renderer.
    m.cage->node()->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Named("m_second"));
    std::vector<std::string> renderers;
    HierarchyUtility::TraverseRenderer(m.root, [&](engine::Renderer* r) { renderers.push_back(r->node()->name()); });
    EXPECT_EQ(renderers, (std::vector<std::string>{"body", "prop", "cage"}));

    std::vector<std::string> shared;
    HierarchyUtility::TraverseSharedMaterial(m.root, [&](const auto& mat) { shared.push_back(mat->name); });
    // "m_cage" comes twice, from the prop's second slot and the cage's first: a shared material is
    // visited once per slot, not once per object.
    EXPECT_EQ(shared, (std::vector<std::string>{"m_body", "m_eye", "m_prop", "m_cage", "m_cage"}));

    std::vector<std::string> own;
    HierarchyUtility::TraverseMaterial(m.root, [&](const auto& mat) { own.push_back(mat->name); });
    EXPECT_EQ(own, (std::vector<std::string>{"m_body (Instance)", "m_eye (Instance)", "m_prop (Instance)",
                                             "m_cage (Instance)", "m_cage (Instance)"}));
    // The prop and the cage got copies of their own.
    EXPECT_NE(m.prop->materials()[1], m.cage->materials()[0]);
    EXPECT_NE(m.prop->materials()[1], m.shared);
}

TEST_F(HierarchyRender, ShaderChangesReachCopiesOrSharedMaterials) {
    Model m = MakeModel();
    auto simple = engine::Shader::Find("Shaders/MLSimpleColor");
    ASSERT_NE(simple, nullptr);

    HierarchyUtility::TraverseSetShader(m.root, nullptr);  // nothing happens
    // Had the walk asked for materials() before looking at the shader, the prop would hold copies
    // by now.
    EXPECT_FALSE(m.prop->hasInstancedMaterials());
    HierarchyUtility::TraverseSetShaderForSkinnedMesh(m.root, nullptr);
    EXPECT_EQ(m.shared->shader()->name(), "Diffuse");

    HierarchyUtility::TraverseSetShader(m.prop->node(), simple);
    EXPECT_EQ(m.prop->materials()[0]->shader(), simple);
    EXPECT_EQ(m.shared->shader()->name(), "Diffuse");  // only the prop's copies changed

    HierarchyUtility::TraverseSetShaderForSkinnedMesh(m.root, simple);
    // The shared material sits on mesh renderers alone, so in spite of its name this walk is not
    // limited to skinned ones. It changes the shared objects in place, which is why the cage still
    // has no copies.
    EXPECT_EQ(m.shared->shader(), simple);
    EXPECT_EQ(m.body->sharedMaterials()[1]->shader(), simple);
    EXPECT_FALSE(m.cage->hasInstancedMaterials());
}

TEST_F(HierarchyRender, SortOrderAndVisibilityCoverTheWholeSubtree) {
    Model m = MakeModel();
    HierarchyUtility::TraverseSetRenderSortOder(m.root, 12);
    HierarchyUtility::TraverseVisibility(m.root, false);
    for (engine::Renderer* r : std::vector<engine::Renderer*>{m.body, m.prop, m.cage}) {
        EXPECT_EQ(r->sortingOrder, 12) << r->node()->name();
        EXPECT_FALSE(r->enabled()) << r->node()->name();
    }
    m.prop->node()->parent()->SetActive(false);  // inactive nodes below the root are walked too
    HierarchyUtility::TraverseVisibility(m.root, true);
    // enabled() is the renderer's own switch, so it reads true although the prop's parent is
    // inactive.
    EXPECT_TRUE(m.prop->enabled());
    EXPECT_TRUE(m.body->enabled());
}

TEST_F(HierarchyRender, ConeMarkerTakesScaleAndColour) {
    Node* white = GameObjectUtil::CreateCone(2.0f);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->localScale(), engine::Vec3(2.0f));
    auto* mr = white->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    ASSERT_NE(mr->mesh, nullptr);
    EXPECT_GT(mr->mesh->vertexCount(), 3);
    EXPECT_EQ(mr->material()->shader()->name(), "Shaders/MLSimpleColor");
    EXPECT_EQ(mr->material()->GetColor("_Color"), engine::Vec4(1));

    Node* red = GameObjectUtil::CreateCone(0.5f, engine::Vec4(1, 0, 0, 1));
    EXPECT_EQ(red->GetComponent<engine::MeshRenderer>()->material()->GetColor("_Color"), engine::Vec4(1, 0, 0, 1));
    // Colouring the second cone must not reach the first, so the two cannot share one material
    // object.
    EXPECT_EQ(white->GetComponent<engine::MeshRenderer>()->material()->GetColor("_Color"), engine::Vec4(1));
}

TEST_F(HierarchyRender, SkinnedShadowHasTwoBonesAtItsEdges) {
    Node* shadow = GameObjectUtil::CreateSkinnedMeshShadow(4, 2);
    EXPECT_EQ(shadow->name(), "Skinned Mesh Shadow");
    EXPECT_EQ(shadow->position(), engine::Vec3(0, 0.5f, 0));
    auto* smr = shadow->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    ASSERT_EQ(smr->bones.size(), 2u);
    EXPECT_EQ(smr->bones[0]->name(), "bone0");
    EXPECT_EQ(smr->bones[1]->name(), "bone1");
    // Half the width of 4 to either side of the middle gives x = -2 and x = 2.
    EXPECT_EQ(smr->bones[0]->position(), engine::Vec3(-2, 0, 0));
    EXPECT_EQ(smr->bones[1]->position(), engine::Vec3(2, 0, 0));
    auto mesh = smr->sharedMesh;
    ASSERT_EQ(mesh->vertexCount(), 4);
    // Vertices alternate between the edges: 0 and 2 follow bone 0 at x = -2, 1 and 3 follow bone 1
    // at x = 2. The full weight of 1 means that no vertex is pulled by both.
    const int want[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->boneWeights[static_cast<size_t>(i)].boneIndex0, want[i]) << i;
        EXPECT_EQ(mesh->boneWeights[static_cast<size_t>(i)].weight0, 1.0f) << i;
    }
    // At rest the mesh stays as made; moving bone 1 drags the +x edge only.
    auto rest = smr->BakeMesh();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::length(rest->vertices[static_cast<size_t>(i)] - mesh->vertices[static_cast<size_t>(i)]), 0,
                    1e-5f);
    smr->bones[1]->SetPosition({3, 0, 0});
    auto moved = smr->BakeMesh();
    // Bone 1 went from x = 2 to 3, and its vertices shift by the same 1.
    EXPECT_NEAR(moved->vertices[1].x, 3, 1e-5f);
    EXPECT_NEAR(moved->vertices[3].x, 3, 1e-5f);
    EXPECT_NEAR(moved->vertices[0].x, -2, 1e-5f);
}

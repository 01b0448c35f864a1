/*
 * Builds helper nodes for a scene (a parent, a child, a cone marker, a rectangle on two bones) and
 * turns a node into one line of text. The functions keep no state and hand back raw node pointers.
 * Both shape builders prepare the mesh first, then make the node, attach a renderer and fill it
 * in.
 */
#include "util/GameObjectUtil.h"

#include <stdexcept>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "framework/Debug.h"
#include "util/HierarchyUtility.h"
#include "util/MeshUtil.h"
#include "util/VectorUtil.h"

// The new node has no parent of its own, so a node that sat under another one leaves it and ends
// up in a new top-level tree.
engine::Node* GameObjectUtil::CreateParent(engine::Node* node, const std::string& name) {
    engine::Node* p = engine::Node::Create(name);
    node->SetParent(p, true);
    return p;
}

engine::Node* GameObjectUtil::CreateChild(engine::Node* node, const std::string& name) {
    return engine::Node::Create(name, node);
}

// Takes index 0 each time, because the remaining children move up; the loop ends only because
// DestroyImmediate takes the child out of the list at once.
void GameObjectUtil::DeleteAllChirdren(engine::Node* node) {
    while (node->childCount() > 0) engine::Node::DestroyImmediate(node->GetChild(0));
}

std::string GameObjectUtil::GetInfo(const engine::Node* node) {
    return "ap:" + engine::ToText(node->position()) + ",lr:" + engine::ToText(node->localRotation()) +
           ",ls:" + engine::ToText(node->localScale()) + ",L:" + std::to_string(node->layer()) + "," +
           HierarchyUtility::GetAbsoluteNodePath(node);
}

engine::Node* GameObjectUtil::CreateCone(float scale, std::optional<engine::Vec4> color) {
    auto mesh = engine::Mesh::Load(CONE_MESH_PATH);
    // Tested before the node is made, so a missing mesh leaves no empty node behind.
    if (!mesh) {
        Debug::LogWarning(std::string("Cone mesh missing: ") + CONE_MESH_PATH);
        return nullptr;
    }
    engine::Node* cone = engine::Node::Create("Cone");
    auto* mr = cone->AddComponent<engine::MeshRenderer>();
    mr->mesh = mesh;
    // Each cone gets a material of its own, so colouring one does not tint another.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(CONE_SHADER_PATH));
    material->SetColor("_Color", color.value_or(engine::Vec4(1.0f)));
    mr->SetMaterial(material);
    cone->SetLocalScale(engine::Vec3(scale));
    return cone;
}

engine::Node* GameObjectUtil::CreateSkinnedMeshShadow(float width, float depth) {
    auto mesh = MeshUtil::CreateRectangle(width, depth, false);
    if (mesh->vertexCount() != 4) throw std::runtime_error("");
    engine::Node* shadow = engine::Node::Create("Skinned Mesh Shadow");
    auto* smr = shadow->AddComponent<engine::SkinnedMeshRenderer>();
    shadow->SetPosition(VectorUtil::Set_Y(shadow->position(), 0.5f));

    // The -x edge (vertices 0 and 2) follows bone 0, the +x edge (1 and 3) bone 1.
    mesh->boneWeights.assign(4, engine::BoneWeight{});
    for (int i = 0; i < 4; ++i) {
        mesh->boneWeights[static_cast<size_t>(i)].boneIndex0 = (i == 1 || i == 3) ? 1 : 0;
        mesh->boneWeights[static_cast<size_t>(i)].weight0 = 1.0f;
    }
    std::vector<engine::Ref<engine::Node>> bones;
    std::vector<engine::Mat4> bindposes;
    // A width of 2 puts the bones at x = -1 and x = 1.
    const float xs[2] = {-width / 2.0f, width / 2.0f};
    for (int b = 0; b < 2; ++b) {
        engine::Node* bone = engine::Node::Create("bone" + std::to_string(b), shadow);
        bone->SetLocalRotation(engine::IdentityQuat());
        bone->SetPosition(engine::Vec3(xs[b], 0.0f, 0.0f));
        bones.emplace_back(bone);
        // Takes shadow space to bone space as placed now, so the mesh starts undeformed although
        // the bones lie at height 0 and the shadow at 0.5.
        bindposes.push_back(bone->worldToLocalMatrix() * shadow->localToWorldMatrix());
    }
    mesh->bindposes = std::move(bindposes);
    smr->bones = std::move(bones);
    smr->sharedMesh = mesh;
    return shadow;
}

/*
 * Builds live scene nodes from a template's plain data in three passes over the node list: nodes
 * with placement and layer first, then components, then active flags. The passes share a table
 * from data index to the node made for it, through which parents, bones and the skeleton root are
 * found. Meshes and materials are passed on as shared pointers, so instances use the template's
 * own objects.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

void AddCollider(const ColliderData& c, Node* node) {
    switch (c.kind) {
        case ColliderKind::Sphere: {
            auto* s = node->AddComponent<SphereCollider>();
            s->center = c.center;
            s->radius = c.radius;
            break;
        }
        case ColliderKind::Box: {
            auto* b = node->AddComponent<BoxCollider>();
            b->center = c.center;
            b->size = c.size;
            break;
        }
        case ColliderKind::Capsule: {
            auto* k = node->AddComponent<CapsuleCollider>();
            k->center = c.center;
            k->radius = c.radius;
            k->height = c.height;
            k->direction = c.direction;
            break;
        }
    }
}

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, ModelData data, std::shared_ptr<InstanceList> instances)
    : m_name(std::move(name)), m_data(std::move(data)), m_instances(std::move(instances)) {}

void ObjectTemplate::AddComponents(const ModelNodeData& n, Node* node, const std::vector<Node*>& made) const {
    if (n.collider) AddCollider(*n.collider, node);
    if (n.camera) {
        auto* c = node->AddComponent<Camera>();
        c->orthographic = n.camera->orthographic;
        c->fieldOfView = n.camera->fieldOfView;
        c->orthographicSize = n.camera->orthographicSize;
        c->nearClipPlane = n.camera->nearClip;
        c->farClipPlane = n.camera->farClip;
    }
    // The collider and camera are added above this check, so a node without a usable mesh index
    // still gets them.
    if (n.mesh < 0 || static_cast<size_t>(n.mesh) >= m_data.meshes.size()) return;
    MaterialList materials;
    // An empty or out-of-range slot becomes null instead of being dropped, because a material's
    // position selects its sub-mesh: with three materials, {2, -1} gives the third material, then
    // null.
    for (int m : n.materials)
        materials.push_back(m >= 0 && static_cast<size_t>(m) < m_data.materials.size()
                                ? m_data.materials[static_cast<size_t>(m)]
                                : nullptr);
    const auto& mesh = m_data.meshes[static_cast<size_t>(n.mesh)];
    // A skin index outside the list falls back to the plain renderer below.
    if (n.skin >= 0 && static_cast<size_t>(n.skin) < m_data.skins.size()) {
        const SkinData& skin = m_data.skins[static_cast<size_t>(n.skin)];
        auto* r = node->AddComponent<SkinnedMeshRenderer>();
        r->sharedMesh = mesh;
        // Bones keep the order of the joints, which must match the mesh's bind poses.
        for (int j : skin.joints) r->bones.push_back(made[static_cast<size_t>(j)]);
        if (skin.skeleton >= 0) r->rootBone = made[static_cast<size_t>(skin.skeleton)];
        r->SetSharedMaterials(std::move(materials));
        r->castShadows = n.castShadows;
    } else {
        auto* r = node->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterials(std::move(materials));
        r->castShadows = n.castShadows;
    }
}

Node* ObjectTemplate::Instantiate(Node* parent) const {
    if (m_data.nodes.empty()) return nullptr;
    std::vector<Node*> made(m_data.nodes.size(), nullptr);
    for (size_t i = 0; i < m_data.nodes.size(); ++i) {
        const ModelNodeData& n = m_data.nodes[i];
        // The parent's entry is already filled because parents precede their children in the data;
        // only a node with a negative parent index hangs under the caller's parent.
        Node* p = n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : parent;
        Node* node = Node::Create(n.name, p);
        node->SetLocalPosition(n.position);
        node->SetLocalRotation(n.rotation);
        node->SetLocalScale(n.scale);
        // A negative layer number leaves the layer that the new node already has.
        if (const int layer = Layers::NameToLayer(n.layer); layer >= 0) node->SetLayer(layer);
        made[i] = node;
    }
    // Components after the whole tree exists: skins name joints anywhere in it.
    for (size_t i = 0; i < m_data.nodes.size(); ++i) AddComponents(m_data.nodes[i], made[i], made);
    // Nodes are switched off last, once every node has its components.
    for (size_t i = 0; i < m_data.nodes.size(); ++i)
        if (!m_data.nodes[i].active) made[i]->SetActive(false);
    if (m_instances) {
        // Drops references to instances that have since died, so the shared list does not grow
        // with each one ever made. Only the root is recorded.
        std::erase_if(*m_instances, [](const Ref<Node>& r) { return !r; });
        m_instances->push_back(made[0]);
    }
    return made[0];
}

}  // namespace engine

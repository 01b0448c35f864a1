/*
 * Builds a ModelData by appending nodes, meshes and materials to its vectors and linking them by
 * index, the root being node 0. Since entries are appended and not removed, an index stays good
 * until Take moves the data out. SetLayer stamps the nodes present at the call, so it belongs
 * after the last added node.
 */
#include "tools/content/TemplateKit.h"

#include "engine/Shader.h"

namespace content {

TemplateKit::TemplateKit(const std::string& rootName) { AddNode(rootName, -1); }

int TemplateKit::AddNode(const std::string& name, int parent, const Vec3& position, const engine::Quat& rotation) {
    engine::ModelNodeData n;
    n.name = name;
    n.parent = parent;
    n.position = position;
    n.rotation = rotation;
    m_data.nodes.push_back(n);
    return static_cast<int>(m_data.nodes.size()) - 1;
}

int TemplateKit::AddMeshNode(const std::string& name, int parent, std::shared_ptr<engine::Mesh> mesh,
                             const std::string& material, const Vec3& position, const engine::Quat& rotation) {
    const int n = AddNode(name, parent, position, rotation);
    m_data.meshes.push_back(std::move(mesh));
    m_data.nodes[static_cast<size_t>(n)].mesh = static_cast<int>(m_data.meshes.size()) - 1;
    m_data.nodes[static_cast<size_t>(n)].materials = {MaterialIndex(material)};
    return n;
}

// A repeated name appends another material and points the map at it; mesh nodes added earlier keep
// the index they already stored.
void TemplateKit::DefineMaterial(const std::string& name, const std::string& shader, const Vec4& color,
                                 std::shared_ptr<engine::Texture> mainTexture) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->name = name;
    m->SetColor(color);
    if (mainTexture) m->SetMainTexture(std::move(mainTexture));
    m_data.materials.push_back(m);
    m_materials[name] = static_cast<int>(m_data.materials.size()) - 1;
}

// An undefined name gets a white Diffuse material without texture, so a mesh node's material index
// is valid either way.
int TemplateKit::MaterialIndex(const std::string& name) {
    if (auto it = m_materials.find(name); it != m_materials.end()) return it->second;
    DefineMaterial(name, "Diffuse", Vec4(1.0f), nullptr);
    return m_materials[name];
}

void TemplateKit::SetLayer(const std::string& layer) {
    for (auto& n : m_data.nodes) n.layer = layer;
}

}  // namespace content

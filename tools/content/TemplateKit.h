#pragma once
// Assembles object templates piece by piece: nodes under parents, each with its own mesh and
// a placeholder material named as the packaged material that will replace it, showing a small
// copy of the plain texture of that material.
#include <map>
#include <memory>
#include <string>

#include "engine/Material.h"
#include "engine/assets/ModelData.h"
#include "tools/content/ProceduralMesh.h"

namespace content {

class TemplateKit {
public:
    explicit TemplateKit(const std::string& rootName);

    // A node without mesh; returns its index.
    int AddNode(const std::string& name, int parent, const Vec3& position = Vec3(0.0f),
                const engine::Quat& rotation = engine::IdentityQuat());
    // A node drawing `mesh` with the material of that name.
    int AddMeshNode(const std::string& name, int parent, std::shared_ptr<engine::Mesh> mesh, const std::string& material,
                    const Vec3& position = Vec3(0.0f), const engine::Quat& rotation = engine::IdentityQuat());
    // Defines a material before first use: its shader, colour and main texture.
    void DefineMaterial(const std::string& name, const std::string& shader, const Vec4& color,
                        std::shared_ptr<engine::Texture> mainTexture);
    engine::ModelNodeData& node(int i) { return m_data.nodes[static_cast<size_t>(i)]; }
    // Puts every node on the layer.
    void SetLayer(const std::string& layer);

    engine::ModelData Take() { return std::move(m_data); }

private:
    int MaterialIndex(const std::string& name);

    engine::ModelData m_data;
    std::map<std::string, int> m_materials;
};

}  // namespace content

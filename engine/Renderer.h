#pragma once
// Renderers draw a mesh on their node with one material per sub-mesh. A renderer holds shared
// materials (which other renderers may hold too); the first read of `materials()` gives it its
// own copies, named "<name> (Instance)", which it uses from then on, so a change to them shows
// on this renderer alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Mesh.h"

namespace engine {

class Material;
class Node;

using MaterialList = std::vector<std::shared_ptr<Material>>;

class Renderer : public Component {
public:
    const MaterialList& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(MaterialList list);
    // The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first slot (making one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // The renderer's own copies, made once on the first read (empty slots stay empty).
    const MaterialList& materials();
    // Takes the list as the renderer's own materials, copying nothing.
    void SetMaterials(MaterialList list);
    // The first own copy, or null.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);
    // Whether the list holds the renderer's own copies.
    bool hasInstancedMaterials() const { return m_instanced; }

    // Drawing order among renderers of one queue: lower first.
    int sortingOrder = 0;
    int sortingLayerID = 0;
    // Whether the renderer is drawn into the shadow map, and whether shadows fall on it.
    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh the renderer draws, or null.
    virtual std::shared_ptr<Mesh> drawnMesh() const = 0;
    // The world box of the drawn mesh (zero size at the node without mesh).
    virtual Bounds bounds() const;

protected:
    Renderer() = default;
    // A cloned renderer shares the source's materials and makes its own copies afresh.
    Renderer(const Renderer& o)
        : Component(o),
          sortingOrder(o.sortingOrder),
          sortingLayerID(o.sortingLayerID),
          castShadows(o.castShadows),
          receiveShadows(o.receiveShadows),
          m_materials(o.m_materials) {}

private:
    MaterialList m_materials;
    bool m_instanced = false;
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> drawnMesh() const override { return mesh; }
};

// A mesh moved by bones (nodes found by name under a root) and blend-shape weights.
class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, Renderer> {
public:
    static constexpr int kMaxBlendShapes = 1024;

    std::shared_ptr<Mesh> sharedMesh;
    // One node per bind pose of the mesh.
    std::vector<Ref<Node>> bones;
    Ref<Node> rootBone;

    std::shared_ptr<Mesh> drawnMesh() const override { return sharedMesh; }

    // Finds each named bone under the root (first in pre-order); returns how many were missing
    // (their slots stay empty).
    int BindBones(Node* root, const std::vector<std::string>& boneNames);

    // Weights are 0..100 per shape index; indices from 0 up to kMaxBlendShapes are kept even
    // when the mesh has fewer shapes (drawing ignores those), others change nothing.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for a shape never set or an index outside 0..kMaxBlendShapes.
    float GetBlendShapeWeight(int index) const;

    // The mesh as drawn now in the renderer's local space: blend shapes applied, then every
    // vertex moved by its bones (bone world matrix x bind pose). Vertices whose bones are
    // missing stay where the blend shapes put them. Null without mesh.
    std::shared_ptr<Mesh> BakeMesh() const;

    void OnCloned(const CloneMap& map) override;

private:
    std::vector<float> m_weights;
};

}  // namespace engine

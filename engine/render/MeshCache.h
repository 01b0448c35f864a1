#pragma once
// The meshes the renderer draws, as vertex arrays in the GL context: uploaded on first use and
// again whenever their data change (the mesh's fields are compared with what was uploaded).
// A skinned renderer whose blend shapes are in use gets a copy of its own with the shapes
// applied, since two renderers may share one mesh at different weights; its bones move it in
// the vertex program.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Mesh.h"

namespace engine {

class SkinnedMeshRenderer;

// One mesh in the context: its vertex array and where each sub-mesh's indices lie.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<int, int>> subMeshes;  // first index, index count
    std::vector<bool> closedSubMeshes;           // per sub-mesh: a surface without holes
    bool hasNormals = false;
    bool hasTangents = false;
    bool hasColors = false;
    Vec3 lo{0.0f}, hi{0.0f};  // the box of the uploaded positions
    unsigned revision = 0;     // counts the uploads, so a drawer can tell the contents changed
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh as uploaded now; null for a mesh without vertices or with indices that name no
    // vertex (which cannot be drawn).
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // The renderer's mesh with its blend-shape weights applied (weights of 0..100 by index).
    const GpuMesh* GetBlended(const SkinnedMeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh);
    // Releases the meshes not drawn since the last call; the renderer calls it after each frame.
    void EndFrame();

    // Per sub-mesh, whether its triangles close around a volume: every edge (between welded
    // positions, so seams and split normals count as joined) is shared by exactly two
    // triangles that run along it in opposite directions. The nearest surface of a closed
    // sub-mesh seen from any direction faces that way, so its back faces may be culled
    // without changing the depth it leaves.
    static std::vector<bool> ClosedSubMeshes(const Mesh& mesh);

private:
    // What was uploaded, kept to see whether the mesh changed since.
    struct Snapshot {
        std::vector<Vec3> vertices, normals;
        std::vector<Vec2> uv;
        std::vector<Vec4> colors;
        std::vector<BoneWeight> boneWeights;
        std::vector<std::vector<int>> subMeshes;
        std::vector<float> weights;
        bool SameMesh(const Mesh& mesh) const;  // every field uploaded, the weights aside
        bool SameShape(const Mesh& mesh) const;  // the same positions and triangles
        void Take(const Mesh& mesh, const std::vector<float>* blendWeights);
    };
    struct Entry {
        std::weak_ptr<Mesh> source;
        Snapshot snapshot;
        GpuMesh gpu;
        bool used = true;
    };

    // The vertex buffer's contents for the positions and normals; sets `gpu`'s box, flags and
    // revision to match.
    static std::vector<float> Interleave(const Mesh& mesh, const std::vector<Vec3>& positions,
                                         const std::vector<Vec3>& normals, GpuMesh& gpu);
    static bool Upload(const Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                       GpuMesh& gpu);
    // Writes the vertex buffer of an uploaded mesh again with other positions and normals.
    static void UploadVertices(const Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                               GpuMesh& gpu);
    static void Blend(const Mesh& mesh, const std::vector<float>& weights, std::vector<Vec3>& positions,
                      std::vector<Vec3>& normals);
    static void Release(GpuMesh& gpu);
    const GpuMesh* Refresh(Entry& entry, const std::shared_ptr<Mesh>& mesh, const std::vector<float>* weights);

    std::map<const Mesh*, Entry> m_meshes;
    std::map<const SkinnedMeshRenderer*, Entry> m_blended;
};

}  // namespace engine

#pragma once
// A triangle mesh: vertex positions with optional normals, texture coordinates, colours, bone
// weights and blend shapes, and one or more sub-meshes of triangle indices (one material each).
// Front faces wind clockwise seen from the front in the engine's left-handed frame: the normal
// of a triangle (a, b, c) is the direction of (b - a) x (c - a).
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// Up to four bones that move a vertex, with their weights (summing to 1 for a skinned vertex).
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
    bool operator==(const BoneWeight&) const = default;
};

// A shape target: per-vertex offsets added in proportion to its weight (100 = the full offset).
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaVertices;
    std::vector<Vec3> deltaNormals;  // may be empty
};

class Mesh : public Object {
public:
    Mesh() : m_subMeshes(1) {}

    // A mesh from Wavefront OBJ text: "v", "vt", "vn" and "f" lines (polygons split into fans,
    // 1-based or negative indices), each "usemtl" starting a new sub-mesh. Coordinates are taken
    // as they are, in the engine's frame; normals are computed when the text gives none. Null
    // when the text holds no face or an index names nothing.
    static std::shared_ptr<Mesh> FromObj(const std::string& text);
    // A packaged OBJ mesh by resource path ("Data/Mesh/Cone"); null when missing or unreadable.
    static std::shared_ptr<Mesh> Load(const std::string& path);
    // A copy is a new mesh with the same data.
    Mesh(const Mesh& o) = default;

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;            // empty or one per vertex
    std::vector<Vec2> uv;                 // empty or one per vertex
    std::vector<Vec4> colors;             // empty or one per vertex
    std::vector<BoneWeight> boneWeights;  // empty or one per vertex
    std::vector<Mat4> bindposes;          // per bone: mesh space to the bone's space at bind time
    std::vector<BlendShape> blendShapes;
    Bounds bounds;  // local box; set by RecalculateBounds

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // The index of the blend shape of that name, or -1.
    int GetBlendShapeIndex(const std::string& shapeName) const;

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // At least one sub-mesh always exists; extra ones start empty, dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Every sub-mesh's indices, in sub-mesh order.
    std::vector<int> triangles() const;
    // Makes the mesh one sub-mesh holding these indices.
    void SetTriangles(std::vector<int> indices);
    // The indices of one sub-mesh; empty for an index that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Sets one sub-mesh's indices, adding sub-meshes up to it when needed; negative indices do nothing.
    void SetTriangles(std::vector<int> indices, int subMesh);

    // The box of the vertices: zero size at the first vertex, grown to hold each further one;
    // zero size at the origin without vertices.
    void RecalculateBounds();
    // Each vertex normal becomes the normalized sum of the area-weighted normals of the triangles
    // that use it; a vertex that no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    // Whether every index names a vertex and each sub-mesh holds whole triangles.
    bool IsValid() const;
    // Removes every vertex attribute and triangle.
    void Clear();

private:
    std::vector<std::vector<int>> m_subMeshes;
};

}  // namespace engine

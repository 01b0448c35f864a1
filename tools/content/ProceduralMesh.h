#pragma once
// Builds low-poly meshes from rounded primitives. Each primitive maps its surface into a
// rectangle of the texture (so one picture paints several parts) and takes the bone weights a
// callback gives for each vertex position.
#include <functional>
#include <memory>

#include "engine/Mesh.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A rectangle of texture space: origin and size, v up.
struct UvRect {
    float u = 0.0f, v = 0.0f, w = 1.0f, h = 1.0f;
};

class ProceduralMesh {
public:
    using Weights = std::function<engine::BoneWeight(const Vec3& position)>;

    explicit ProceduralMesh(std::string name) { m_mesh = std::make_shared<engine::Mesh>(); m_mesh->name = std::move(name); }

    // Weights of every vertex added from now on (none: an unskinned mesh).
    void SetWeights(Weights w) { m_weights = std::move(w); }
    // The sub-mesh that primitives added from now on go into.
    void SetSubMesh(int s) { m_subMesh = s; }
    int vertexCount() const { return m_mesh->vertexCount(); }
    // A vertex position, to shape a part after it was added (before blend shapes are taken).
    Vec3& Position(int i) { return m_mesh->vertices[static_cast<size_t>(i)]; }

    // An ellipsoid of `rings` x `segments`, turned by `rotation`; longitude 0 (texture u at the
    // rectangle's middle) faces +z, latitude runs from the bottom (v at its foot) to the top.
    void AddEllipsoid(const Vec3& center, const Vec3& radii, const UvRect& uv, int rings = 10, int segments = 16,
                      const engine::Quat& rotation = engine::IdentityQuat(), const Vec4& color = Vec4(1.0f));
    // A box, each face mapped to the whole rectangle and cut into `cuts` x `cuts` quads (large
    // faces drawn in small pieces keep their texture true and sort well against what stands on them).
    void AddBox(const Vec3& center, const Vec3& size, const UvRect& uv, const engine::Quat& rotation = engine::IdentityQuat(),
                const Vec4& color = Vec4(1.0f), int cuts = 1);
    // An upright cylinder (closed at both ends) on `base`, along y.
    void AddCylinder(const Vec3& base, float radius, float height, const UvRect& uv, int segments = 16,
                     const engine::Quat& rotation = engine::IdentityQuat(), const Vec4& color = Vec4(1.0f),
                     float topRadius = -1.0f);
    // A ring around the local z axis (a wheel's rim), tube radius `tube`.
    void AddTorus(const Vec3& center, float radius, float tube, const UvRect& uv, int segments = 24, int sides = 8,
                  const engine::Quat& rotation = engine::IdentityQuat());
    // A flat quad facing `normal` (both sides drawn when `twoSided`).
    void AddQuad(const Vec3& center, const Vec2& size, const engine::Quat& rotation, const UvRect& uv, bool twoSided = false);

    // Adds a blend shape whose deltas are `target(vertex index, base position)` for every vertex.
    void AddBlendShape(const std::string& name, const std::function<Vec3(int, const Vec3&)>& target);

    // The finished mesh: normals, bounds and (for skinned meshes) everything but bind poses.
    std::shared_ptr<engine::Mesh> Finish();

private:
    int AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& color);
    void AddTriangle(int a, int b, int c);

    std::shared_ptr<engine::Mesh> m_mesh;
    std::vector<std::vector<int>> m_triangles;
    Weights m_weights;
    int m_subMesh = 0;
};

}  // namespace content

/*
 * Builds meshes directly from vertex and index lists and measures them. CreateRectangle is the
 * building block: CreateMeshFromBounds_ignoreY makes one per box, shifts it with Move and joins
 * them with CombineMeshes. The GetBounds forms share one loop over the vertices and differ only in
 * the matrix applied. CreateBelt stands apart: it makes a strip, a node to show it and a row of
 * child bones that bend it. Move edits its argument and CombineMeshes may return its argument, so
 * callers can end up sharing a mesh.
 */
#include "util/MeshUtil.h"

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "framework/Debug.h"

namespace {

// A null matrix means the points are used as they are. Every point is transformed, rather than the
// corners of a finished box, so the result stays tight under rotation.
engine::Bounds BoundsOfPoints(const std::vector<engine::Vec3>& points, const engine::Mat4* m) {
    if (points.empty()) return engine::Bounds();
    auto at = [m](const engine::Vec3& p) { return m ? engine::Vec3(*m * engine::Vec4(p, 1.0f)) : p; };
    // Both corners start at a real point; starting at zero would pull the origin into the box.
    const engine::Vec3 first = at(points.front());
    engine::Vec3 lo = first, hi = first;
    for (const auto& p : points) {
        const engine::Vec3 q = at(p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    engine::Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace

MeshUtil::MeshPtr MeshUtil::CreateRectangle(float width, float height, bool vertical) {
    return CreateRectangle(width, height, 0.0f, 0.0f, 1.0f, 1.0f, vertical);
}

MeshUtil::MeshPtr MeshUtil::CreateRectangle(float width, float height, float ux, float uy, float uw, float uh,
                                            bool vertical) {
    // Half sizes: a width of 4 puts the vertices at x = -2 and x = 2.
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    auto mesh = std::make_shared<engine::Mesh>();
    if (vertical)
        mesh->vertices = {{-w, -h, 0.0f}, {w, -h, 0.0f}, {-w, h, 0.0f}, {w, h, 0.0f}};
    else
        mesh->vertices = {{-w, 0.0f, -h}, {w, 0.0f, -h}, {-w, 0.0f, h}, {w, 0.0f, h}};
    // Listed in the same order as the vertices above; the two must change together.
    mesh->uv = {{ux, uy}, {ux + uw, uy}, {ux, uy + uh}, {ux + uw, uy + uh}};
    // With positive sizes on the ground plane, both triangles wind so that the cross product of
    // their edges points along +y, as the normals below do.
    mesh->SetTriangles({0, 2, 3, 0, 3, 1});
    // The upright form keeps the ground plane's normal too.
    mesh->normals.assign(4, engine::Vec3(0.0f, 1.0f, 0.0f));
    mesh->RecalculateBounds();
    return mesh;
}

engine::Bounds MeshUtil::GetBounds(const engine::Mesh& mesh) { return BoundsOfPoints(mesh.vertices, nullptr); }

engine::Bounds MeshUtil::GetBounds(const engine::Mesh& mesh, const engine::Mat4& m) {
    return BoundsOfPoints(mesh.vertices, &m);
}

engine::Bounds MeshUtil::GetBounds(const engine::Mesh& mesh, const engine::Node& node) {
    const engine::Mat4 m = node.localToWorldMatrix();
    return BoundsOfPoints(mesh.vertices, &m);
}

MeshUtil::MeshPtr MeshUtil::CombineMeshes(const std::vector<MeshPtr>& meshes) {
    if (meshes.empty()) {
        Debug::Log("CombineMeshes : Meshlist does not exist.");
        return nullptr;
    }
    // The same object, not a copy: a later Move on the result changes the input mesh too.
    if (meshes.size() == 1) return meshes.front();

    const MeshPtr& first = meshes.front();
    // The first entry alone decides whether the result has texture coordinates; if it is null or
    // lacks them, those of later meshes are dropped.
    const bool carryUv = first && !first->vertices.empty() && first->uv.size() == first->vertices.size();
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec2> uv;
    std::vector<int> indices;
    for (const MeshPtr& m : meshes) {
        if (!m) continue;
        // Taken before the insert. With two rectangles of four vertices, index 3 of the second
        // becomes 7.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), m->vertices.begin(), m->vertices.end());
        if (carryUv) {
            // A later mesh without one coordinate per vertex gets zeros, so the lists stay aligned.
            if (m->uv.size() == m->vertices.size())
                uv.insert(uv.end(), m->uv.begin(), m->uv.end());
            else
                uv.resize(vertices.size(), engine::Vec2(0.0f));
        }
        std::vector<int> tris = m->triangles();
        if (tris.empty()) tris = m->GetTriangles(0);
        for (int i : tris) indices.push_back(i + base);
    }
    auto out = std::make_shared<engine::Mesh>();
    out->vertices = std::move(vertices);
    out->SetTriangles(std::move(indices));
    if (carryUv) out->uv = std::move(uv);
    // The inputs' normals are not copied, so they are derived again from the joined triangles.
    out->RecalculateNormals();
    out->RecalculateBounds();
    return out;
}

// Changes the shared mesh in place, so every holder of the pointer sees the move. A null mesh is
// handed back as null.
MeshUtil::MeshPtr MeshUtil::Move(const MeshPtr& mesh, const engine::Vec3& offset) {
    if (!mesh) return mesh;
    for (auto& v : mesh->vertices) v += offset;
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

MeshUtil::MeshPtr MeshUtil::CreateMeshFromBounds_ignoreY(const std::vector<engine::Bounds>& boxes) {
    std::vector<MeshPtr> parts;
    for (const auto& b : boxes) {
        // Extents are half sizes: extents x = 2 and z = 3 give a 4 x 6 rectangle. The height of
        // the box is ignored.
        MeshPtr r = CreateRectangle(b.extents.x * 2.0f, b.extents.z * 2.0f, false);
        parts.push_back(Move(r, engine::Vec3(b.center.x, 0.0f, b.center.z)));
    }
    // One box gives its rectangle itself, no boxes give null.
    return CombineMeshes(parts);
}

engine::Node* MeshUtil::CreateBelt(float width, float length, int segments) {
    if (segments < 2) return nullptr;
    // There is one gap fewer than there are lines: length 10 with 6 segments gives 2. The check
    // above also keeps this divisor from being zero.
    const float spacing = length / static_cast<float>(segments - 1);
    auto mesh = std::make_shared<engine::Mesh>();
    // Line k owns vertices 2k (at -width / 2) and 2k + 1 (at +width / 2); the triangles, weights
    // and bones below all rely on this numbering.
    const int count = segments * 2;
    for (int i = 0; i < count; ++i)
        mesh->vertices.emplace_back(i % 2 == 0 ? -width / 2.0f : width / 2.0f, 0.0f,
                                    spacing * static_cast<float>(i / 2));
    std::vector<int> tris;
    for (int k = 0; k + 1 < segments; ++k) {
        const int a = 2 * k;
        // Two triangles per gap between lines: k = 1 gives 2,4,3 and 4,5,3.
        tris.insert(tris.end(), {a, a + 2, a + 1, a + 2, a + 3, a + 1});
    }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();

    engine::Node* belt = engine::Node::Create("Belt");
    auto* smr = belt->AddComponent<engine::SkinnedMeshRenderer>();
    smr->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Diffuse")));

    mesh->boneWeights.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::BoneWeight& bw = mesh->boneWeights[static_cast<size_t>(i)];
        // Each vertex follows only the bone of its own line: vertices 6 and 7 follow bone 3.
        bw.boneIndex0 = i / 2;
        bw.weight0 = 1.0f;
    }
    std::vector<engine::Ref<engine::Node>> bones;
    std::vector<engine::Mat4> bindposes;
    for (int k = 0; k < segments; ++k) {
        engine::Node* bone = engine::Node::Create("bone" + std::to_string(k), belt);
        bone->SetLocalRotation(engine::IdentityQuat());
        // Keeps only z of the line's first vertex, which puts the bone in the middle of the line.
        bone->SetLocalPosition(mesh->vertices[static_cast<size_t>(2 * k)] * engine::Vec3(0.0f, 0.0f, 1.0f));
        bones.emplace_back(bone);
        // Takes a vertex from the belt's space into the bone's at rest. It must be computed after
        // the bone is placed, since it records that placement.
        bindposes.push_back(bone->worldToLocalMatrix() * belt->localToWorldMatrix());
    }
    mesh->bindposes = std::move(bindposes);
    smr->bones = std::move(bones);
    smr->sharedMesh = mesh;
    return belt;
}

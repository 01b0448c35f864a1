/*
 * Keeps meshes uploaded as vertex arrays and decides on each request how much to send again. Get
 * and GetBlended find the entry and pass it to Refresh, which compares the mesh with the entry's
 * snapshot and then returns the stored upload, rewrites the vertex buffer alone, or sends
 * everything through Upload. Interleave builds the vertex data on both writing paths, from
 * positions that Blend has moved when weights are given. EndFrame drops entries whose mesh is gone
 * or whose renderer was not drawn. Uploading, releasing and destruction make GL calls, so a
 * context must be current for them.
 */
#include "engine/render/MeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/Renderer.h"

namespace engine {
namespace {

// The interleaved vertex: position, normal, uv, colour, tangent, bone indices, bone weights.
constexpr int kFloatsPerVertex = 3 + 3 + 2 + 4 + 4 + 4 + 4;

// Compares bytes rather than values, so a NaN equals itself and does not force an upload on every
// request. The empty case is settled first because data() may then be null.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Must pass before Tangents or Closed runs, as both use the indices to reach into arrays without
// checking them.
bool IndicesValid(const Mesh& mesh) {
    const int n = mesh.vertexCount();
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (int i : mesh.GetTriangles(s))
            if (i < 0 || i >= n) return false;
    return true;
}

// Per-vertex tangents from the uv directions of the triangles (w: the bitangent's handedness).
std::vector<Vec4> Tangents(const Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals) {
    // Needs valid indices, and normals and uv as long as the positions; Interleave tests the
    // lengths before calling.
    const size_t n = positions.size();
    std::vector<Vec3> tan(n, Vec3(0.0f)), bitan(n, Vec3(0.0f));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& idx = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const size_t a = static_cast<size_t>(idx[t]), b = static_cast<size_t>(idx[t + 1]),
                         c = static_cast<size_t>(idx[t + 2]);
            const Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
            const Vec2 d1 = mesh.uv[b] - mesh.uv[a], d2 = mesh.uv[c] - mesh.uv[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle's uv corners fall on one line or point, so they give no direction and
            // the division would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            // Solves e1 = d1.x * S + d1.y * T, and the same for e2, for the directions in which u
            // and v grow. With e1 = (2,0,0), d1 = (1,0), e2 = (0,2,0), d2 = (0,1), det is 1, S is
            // (2,0,0) and T is (0,2,0).
            const Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (size_t v : {a, b, c}) {
                tan[v] += sdir;
                bitan[v] += tdir;
            }
        }
    }
    std::vector<Vec4> out(n, Vec4(0.0f));
    for (size_t i = 0; i < n; ++i) {
        const Vec3 nrm = normals[i];
        // Takes out the part along the normal, so the tangent lies in the surface even where the
        // triangles around the vertex disagree.
        Vec3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);
        const float len = glm::length(t);
        // Nothing usable was gathered here: the tangent stays all zero, w included.
        if (len < 1e-9f) continue;
        t /= len;
        // Mirrored uvs turn the gathered bitangent against cross(normal, tangent), which gives -1.
        const float w = glm::dot(glm::cross(nrm, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = Vec4(t, w);
    }
    return out;
}

// Welds positions closer than a millionth of the mesh's size: the rings of a sphere meet at
// its poles and seams at positions that differ only by rounding.
std::vector<int> WeldedIds(const std::vector<Vec3>& positions) {
    Vec3 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const Vec3& p : positions) {
        // One infinite or NaN position would spoil the box and with it the grid step for all the
        // others.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    const Vec3 size = hi - lo;
    // The floor keeps the step above zero when all the positions coincide, so the division below
    // stays defined.
    const float step = std::max({size.x, size.y, size.z, 1e-20f}) * 1e-6f;
    std::unordered_map<long long, int> ids;
    std::vector<int> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) {
        // Positions join when they round to the same grid step. In a mesh of size 2 the step is
        // 2e-6, so offsets of 0 and 4e-7 from the low corner both round to 0.
        const Vec3 q = glm::round((p - lo) / step);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
            // Negative and different for each index, so it matches neither another such id nor the
            // ids below, which count up from 0.
            out.push_back(-1 - static_cast<int>(out.size()));  // joined to nothing
            continue;
        }
        // A million steps per axis fit 21 bits each.
        const long long key = (static_cast<long long>(q.x) << 42) | (static_cast<long long>(q.y) << 21) |
                              static_cast<long long>(q.z);
        // A key seen before keeps its first id, since emplace leaves an existing element as it is.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

// Tells whether the triangles leave no open edge, by counting directed edges between welded ids. A
// tetrahedron passes: its 12 directed edges form 6 opposite pairs. A lone quad fails, as its outer
// edges have no reverse. An edge used twice in one direction fails at once, which also rejects
// neighbours with opposite winding.
bool Closed(const std::vector<int>& indices, const std::vector<int>& welded) {
    // Each directed edge once, and its reverse once.
    std::unordered_map<long long, int> edges;
    // The second id goes through unsigned so that a negative one does not spread its sign over the
    // upper half, where the first id lies.
    auto key = [](int a, int b) { return (static_cast<long long>(a) << 32) | static_cast<unsigned>(b); };
    bool any = false;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int v[3] = {welded[static_cast<size_t>(indices[t])], welded[static_cast<size_t>(indices[t + 1])],
                          welded[static_cast<size_t>(indices[t + 2])]};
        // Such triangles arise at a sphere's pole once its ring is welded. Their edges a-c and c-a
        // would come on top of the neighbours' and break the count.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;  // a sliver that covers nothing
        any = true;
        for (int e = 0; e < 3; ++e)
            if (++edges[key(v[e], v[(e + 1) % 3])] > 1) return false;
    }
    // With slivers alone, or no triangles, there is no volume to close.
    if (!any) return false;
    // No count is above 1 here, so finding the reverse is enough. The halves of the key are
    // swapped to form it, and contains adds nothing to the map during the walk.
    for (const auto& [k, count] : edges)
        if (!edges.contains(key(static_cast<int>(k & 0xffffffff), static_cast<int>(k >> 32)))) return false;
    return true;
}

}  // namespace

// Welds once for the whole mesh, then tests each sub-mesh by itself: two halves of a sphere in
// separate sub-meshes are both open. Without vertices or with a bad index, all of them count as
// open.
std::vector<bool> MeshCache::ClosedSubMeshes(const Mesh& mesh) {
    std::vector<bool> out(static_cast<size_t>(mesh.subMeshCount()), false);
    if (mesh.vertices.empty() || !IndicesValid(mesh)) return out;
    const std::vector<int> welded = WeldedIds(mesh.vertices);
    for (int s = 0; s < mesh.subMeshCount(); ++s) out[static_cast<size_t>(s)] = Closed(mesh.GetTriangles(s), welded);
    return out;
}

// Compares contents, so data edited in place is noticed at the next request, at the price of
// reading the whole mesh when nothing changed.
bool MeshCache::Snapshot::SameMesh(const Mesh& mesh) const {
    if (!SameBytes(vertices, mesh.vertices) || !SameBytes(normals, mesh.normals) || !SameBytes(uv, mesh.uv) ||
        !SameBytes(colors, mesh.colors) || !SameBytes(boneWeights, mesh.boneWeights))
        return false;
    if (subMeshes.size() != static_cast<size_t>(mesh.subMeshCount())) return false;
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        if (!SameBytes(subMeshes[static_cast<size_t>(s)], mesh.GetTriangles(s))) return false;
    return true;
}

// Closedness depends on positions and triangles alone, so after a change of colours, normals or
// uvs Refresh can keep the earlier answer.
bool MeshCache::Snapshot::SameShape(const Mesh& mesh) const {
    if (!SameBytes(vertices, mesh.vertices) || subMeshes.size() != static_cast<size_t>(mesh.subMeshCount()))
        return false;
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        if (!SameBytes(subMeshes[static_cast<size_t>(s)], mesh.GetTriangles(s))) return false;
    return true;
}

// Copies the data, since the snapshot must keep the old values while the mesh is edited. Null
// weights leave an empty list.
void MeshCache::Snapshot::Take(const Mesh& mesh, const std::vector<float>* blendWeights) {
    vertices = mesh.vertices;
    normals = mesh.normals;
    uv = mesh.uv;
    colors = mesh.colors;
    boneWeights = mesh.boneWeights;
    subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) subMeshes.push_back(mesh.GetTriangles(s));
    weights = blendWeights ? *blendWeights : std::vector<float>{};
}

// The deletes need a current context; GpuSession sees to one before it destroys the state holding
// this cache.
MeshCache::~MeshCache() {
    for (auto& [k, e] : m_meshes) Release(e.gpu);
    for (auto& [k, e] : m_blended) Release(e.gpu);
}

// Clearing the names makes a second call harmless and tells Refresh that nothing is uploaded.
void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu = GpuMesh{};
}

// Positions must not be empty, as the box starts from the first one. An optional array counts only
// when it has one element per vertex; otherwise its floats stay zero, or opaque white for colours.
// The float offsets are position 0, normal 3, uv 6, colour 8, tangent 12, bone indices 16 and bone
// weights 20, and the attribute sizes in Upload must follow the same order.
std::vector<float> MeshCache::Interleave(const Mesh& mesh, const std::vector<Vec3>& positions,
                                         const std::vector<Vec3>& normals, GpuMesh& gpu) {
    const size_t n = positions.size();
    const bool hasNormals = normals.size() == n;
    const bool hasUv = mesh.uv.size() == n;
    const bool hasColors = mesh.colors.size() == n;
    const bool hasBones = mesh.boneWeights.size() == n;
    const std::vector<Vec4> tangents = hasNormals && hasUv ? Tangents(mesh, positions, normals) : std::vector<Vec4>{};

    std::vector<float> data(n * kFloatsPerVertex, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* v = data.data() + i * kFloatsPerVertex;
        std::memcpy(v, &positions[i], sizeof(Vec3));
        if (hasNormals) std::memcpy(v + 3, &normals[i], sizeof(Vec3));
        if (hasUv) std::memcpy(v + 6, &mesh.uv[i], sizeof(Vec2));
        const Vec4 color = hasColors ? mesh.colors[i] : Vec4(1.0f);
        std::memcpy(v + 8, &color, sizeof(Vec4));
        if (!tangents.empty()) std::memcpy(v + 12, &tangents[i], sizeof(Vec4));
        if (hasBones) {
            const BoneWeight& b = mesh.boneWeights[i];
            const float bones[8] = {static_cast<float>(b.boneIndex0),
                                    static_cast<float>(b.boneIndex1),
                                    static_cast<float>(b.boneIndex2),
                                    static_cast<float>(b.boneIndex3),
                                    b.weight0,
                                    b.weight1,
                                    b.weight2,
                                    b.weight3};
            std::memcpy(v + 16, bones, sizeof(bones));
        }
    }
    gpu.hasNormals = hasNormals;
    gpu.hasTangents = !tangents.empty();
    gpu.hasColors = hasColors;
    gpu.lo = gpu.hi = positions[0];
    for (const Vec3& p : positions) {
        gpu.lo = glm::min(gpu.lo, p);
        gpu.hi = glm::max(gpu.hi, p);
    }
    ++gpu.revision;
    return data;
}

bool MeshCache::Upload(const Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                       GpuMesh& gpu) {
    // Checked before Interleave, whose tangents follow the indices.
    if (positions.empty() || !IndicesValid(mesh)) return false;
    const std::vector<float> data = Interleave(mesh, positions, normals, gpu);
    std::vector<unsigned> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& idx = mesh.GetTriangles(s);
        // Drops a trailing incomplete triangle: 7 indices give 6.
        const size_t whole = idx.size() - idx.size() % 3;
        // The sub-meshes share one index buffer, so each starts where the one before it ended.
        gpu.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(whole));
        indices.insert(indices.end(), idx.begin(), idx.begin() + static_cast<std::ptrdiff_t>(whole));
    }
    // Names are made once; a later upload fills the same objects again.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // The vertex array records the element buffer and the attribute pointers, so it is bound
    // before both and unbound at the end.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    // These add up to kFloatsPerVertex, and the position in the list is the attribute location.
    // Colour, at location 3, starts after 8 floats, or 32 bytes into a stride of 96.
    const int sizes[7] = {3, 3, 2, 4, 4, 4, 4};
    size_t offset = 0;
    for (int a = 0; a < 7; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribPointer(static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    return true;
}

// The vertex count and triangles must be those of the last full upload. The vertex array needs no
// change, because its pointers name the buffer and that name stays.
void MeshCache::UploadVertices(const Mesh& mesh, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                               GpuMesh& gpu) {
    const std::vector<float> data = Interleave(mesh, positions, normals, gpu);
    // New storage rather than writing into the old, which a frame still being drawn may read.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void MeshCache::Blend(const Mesh& mesh, const std::vector<float>& weights, std::vector<Vec3>& positions,
                      std::vector<Vec3>& normals) {
    // Blend shapes before the bones: each adds its offsets in proportion to its weight.
    const bool hasNormals = normals.size() == positions.size();
    for (size_t s = 0; s < mesh.blendShapes.size() && s < weights.size(); ++s) {
        // A weight of 100 is the full offset: at 50, an offset of (0, 2, 0) moves the vertex by 1
        // in y. Weights are not clamped, so 150 overshoots.
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = mesh.blendShapes[s];
        for (size_t i = 0; i < positions.size() && i < shape.deltaVertices.size(); ++i)
            positions[i] += shape.deltaVertices[i] * w;
        if (hasNormals)
            for (size_t i = 0; i < normals.size() && i < shape.deltaNormals.size(); ++i)
                normals[i] += shape.deltaNormals[i] * w;
    }
}

// Null weights mean an unblended mesh. The result points into the entry, and a later refresh of
// the same entry changes what it shows.
const GpuMesh* MeshCache::Refresh(Entry& entry, const std::shared_ptr<Mesh>& mesh, const std::vector<float>* weights) {
    entry.used = true;
    // The maps are keyed by raw address, so a new mesh may land on an old key; the expired weak
    // pointer then no longer matches. A failed upload leaves no vertex array and is tried again.
    const bool sameMesh = entry.source.lock() == mesh && entry.gpu.vao && entry.snapshot.SameMesh(*mesh);
    const bool sameWeights = !weights || SameBytes(entry.snapshot.weights, *weights);
    if (sameMesh && sameWeights) return &entry.gpu;
    if (sameMesh) {
        // Only the weights moved (a face's expression from frame to frame): the same triangles
        // and attributes, so the vertex buffer is written again and nothing else.
        entry.snapshot.weights = *weights;
        // Blending starts from the mesh's own positions, not the last blended ones, so offsets do
        // not pile up from frame to frame.
        std::vector<Vec3> positions = mesh->vertices, normals = mesh->normals;
        Blend(*mesh, *weights, positions, normals);
        UploadVertices(*mesh, positions, normals, entry.gpu);
        return &entry.gpu;
    }
    // Blend weights move vertices but do not open or close the surface.
    const bool sameShape = entry.gpu.vao && entry.snapshot.SameShape(*mesh);
    std::vector<bool> closed = sameShape ? entry.gpu.closedSubMeshes : ClosedSubMeshes(*mesh);
    entry.source = mesh;
    entry.snapshot.Take(*mesh, weights);
    std::vector<Vec3> positions = mesh->vertices, normals = mesh->normals;
    if (weights) Blend(*mesh, *weights, positions, normals);
    if (!Upload(*mesh, positions, normals, entry.gpu)) {
        Release(entry.gpu);
        return nullptr;
    }
    entry.gpu.closedSubMeshes = std::move(closed);
    return &entry.gpu;
}

// The first request creates the entry. Map nodes do not move, so the pointer outlasts later
// insertions, until EndFrame drops the entry.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty()) return nullptr;
    return Refresh(m_meshes[mesh.get()], mesh, nullptr);
}

// Keyed by renderer rather than mesh; when a renderer switches meshes, the entry's source differs
// and everything is uploaded again.
const GpuMesh* MeshCache::GetBlended(const SkinnedMeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty()) return nullptr;
    std::vector<float> weights;
    for (int s = 0; s < mesh->blendShapeCount(); ++s) weights.push_back(renderer.GetBlendShapeWeight(s));
    return Refresh(m_blended[&renderer], mesh, &weights);
}

// Shared meshes stay uploaded as long as someone owns the mesh, even if they are not drawn.
void MeshCache::EndFrame() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    // A renderer's copy goes with the renderer: one not drawn in a frame is dropped, so a new
    // renderer at the same address never sees it.
    for (auto it = m_blended.begin(); it != m_blended.end();) {
        if (!it->second.used || it->second.source.expired()) {
            Release(it->second.gpu);
            it = m_blended.erase(it);
        } else {
            // Cleared for the next frame; Refresh sets it again when the renderer is drawn.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine

/*
 * Builds triangle meshes from OBJ text and maintains their vertex arrays and per-sub-mesh index
 * lists. FromObj turns each distinct position/uv/normal combination into one vertex, collects
 * triangles by sub-mesh, then installs them and completes normals and bounds. The triangle setters
 * store indices unchecked; RecalculateNormals skips triangles with bad ones and IsValid reports
 * them. Code that edits the vertices must recompute bounds and normals itself, since nothing here
 * tracks such changes.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// An OBJ index (1-based, or negative from the end) as a 0-based one; -1 when it names nothing.
int ObjIndex(const std::string& text, size_t count) {
    if (text.empty()) return -1;
    long v = 0;
    try {
        v = std::stol(text);
    } catch (const std::exception&) {
        return -2;
    }
    // Compared without negating v: the most negative long has no positive counterpart.
    const long n = static_cast<long>(std::min<size_t>(count, std::numeric_limits<int>::max()));
    if (v > 0 && v <= n) return static_cast<int>(v - 1);
    // With n = 8, -1 gives 7, the last element, and -8 gives 0.
    if (v < 0 && v >= -n) return static_cast<int>(n + v);
    // -2 marks a reference that is present but wrong, distinct from the -1 of an omitted one:
    // FromObj rejects the first and accepts the second for uv and normal.
    return -2;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromObj(const std::string& text) {
    std::vector<Vec3> positions, normalsIn;
    std::vector<Vec2> uvs;
    auto mesh = std::make_shared<Mesh>();
    // Maps a (position, uv, normal) index triple to the vertex already made for it, so corners
    // that agree in all three share a vertex.
    std::map<std::tuple<int, int, int>, int> made;
    std::vector<std::vector<int>> subMeshes(1);
    bool anyNormal = false, anyUv = false, bad = false;

    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && !bad) {
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key) || key[0] == '#') continue;
        if (key == "v" || key == "vn") {
            Vec3 p(0.0f);
            ls >> p.x >> p.y >> p.z;
            (key == "v" ? positions : normalsIn).push_back(p);
        } else if (key == "vt") {
            Vec2 t(0.0f);
            ls >> t.x >> t.y;
            uvs.push_back(t);
        } else if (key == "usemtl") {
            // A new sub-mesh opens only once the current one has triangles, so a leading "usemtl"
            // or several in a row add no empty ones.
            if (!subMeshes.back().empty()) subMeshes.emplace_back();
        } else if (key == "f") {
            std::vector<int> corners;
            std::string item;
            while (ls >> item) {
                std::string parts[3];
                int k = 0;
                // Splits at slashes: "5//2" gives "5", "" and "2". Text after a third slash is
                // ignored, and the break keeps k from indexing past parts.
                for (char c : item) {
                    if (c == '/') {
                        if (++k > 2) break;
                    } else {
                        parts[k].push_back(c);
                    }
                }
                // The counts are those read so far, so a face can refer only to elements on
                // earlier lines, and negative indices count back from this point.
                const int vi = ObjIndex(parts[0], positions.size());
                const int ti = parts[1].empty() ? -1 : ObjIndex(parts[1], uvs.size());
                const int ni = parts[2].empty() ? -1 : ObjIndex(parts[2], normalsIn.size());
                if (vi < 0 || ti < -1 || ni < -1) {
                    bad = true;
                    break;
                }
                const auto key3 = std::make_tuple(vi, ti, ni);
                auto it = made.find(key3);
                if (it == made.end()) {
                    // vertexCount() is read before the push below, so it is the index the new
                    // vertex is about to get.
                    it = made.emplace(key3, mesh->vertexCount()).first;
                    mesh->vertices.push_back(positions[static_cast<size_t>(vi)]);
                    // Fillers keep uv and normals at one entry per vertex. If no corner supplied
                    // any, the uv array is dropped at the end and the normals are computed.
                    mesh->uv.push_back(ti >= 0 ? uvs[static_cast<size_t>(ti)] : Vec2(0.0f));
                    mesh->normals.push_back(ni >= 0 ? normalsIn[static_cast<size_t>(ni)] : Vec3(0.0f));
                    anyUv = anyUv || ti >= 0;
                    anyNormal = anyNormal || ni >= 0;
                }
                corners.push_back(it->second);
            }
            // Fans around the first corner: four corners give (0, 1, 2) and (0, 2, 3); fewer than
            // three give no triangle.
            for (size_t i = 2; i < corners.size(); ++i)
                subMeshes.back().insert(subMeshes.back().end(), {corners[0], corners[i - 1], corners[i]});
        }
    }
    if (bad) return nullptr;
    // Only the last sub-mesh can be empty here, left by a "usemtl" with no faces after it.
    if (subMeshes.back().empty() && subMeshes.size() > 1) subMeshes.pop_back();
    bool anyFace = false;
    for (const auto& s : subMeshes) anyFace = anyFace || !s.empty();
    if (!anyFace) return nullptr;
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    if (!anyUv) mesh->uv.clear();
    if (!anyNormal) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& path) {
    auto text = Engine::Current().resources().LoadText(path);
    if (!text) return nullptr;
    auto mesh = FromObj(*text);
    if (mesh) {
        const size_t slash = path.find_last_of('/');
        mesh->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return mesh;
}

// The first match wins when names repeat.
int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

void Mesh::SetSubMeshCount(int count) { m_subMeshes.resize(static_cast<size_t>(count < 1 ? 1 : count)); }

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : m_subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> indices) { m_subMeshes.assign(1, std::move(indices)); }

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // A static empty list gives the returned reference something lasting to point at. References
    // into m_subMeshes, by contrast, end when the sub-meshes are resized.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0) return;
    // Sub-meshes in between start empty: setting index 2 on a fresh mesh makes three, with 0 and 1
    // empty.
    if (subMesh >= subMeshCount()) m_subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting at a vertex, not at zero, keeps the origin out of the box unless the vertices span
    // it.
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sum(vertices.size(), Vec3(0.0f));
    const int n = vertexCount();
    for (const auto& s : m_subMeshes) {
        // The bound i + 2 leaves out an incomplete triangle at the end of the list.
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const int a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            const Vec3& pa = vertices[static_cast<size_t>(a)];
            // Left unnormalized on purpose of the sum: the cross product's length is twice the
            // triangle's area, so larger triangles weigh more.
            const Vec3 face = glm::cross(vertices[static_cast<size_t>(b)] - pa, vertices[static_cast<size_t>(c)] - pa);
            sum[static_cast<size_t>(a)] += face;
            sum[static_cast<size_t>(b)] += face;
            sum[static_cast<size_t>(c)] += face;
        }
    }
    for (Vec3& v : sum) {
        const float len = glm::length(v);
        // Guards the division for vertices with no triangle or whose face normals cancel out.
        v = len > 1e-12f ? v / len : Vec3(0.0f);
    }
    normals = std::move(sum);
}

bool Mesh::IsValid() const {
    const int n = vertexCount();
    for (const auto& s : m_subMeshes) {
        if (s.size() % 3 != 0) return false;
        for (int i : s)
            if (i < 0 || i >= n) return false;
    }
    // An empty array counts as absent. Bind poses, blend shapes and the bone indices inside the
    // weights are not examined.
    auto fits = [this](size_t count) { return count == 0 || count == vertices.size(); };
    return fits(normals.size()) && fits(uv.size()) && fits(colors.size()) && fits(boneWeights.size());
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    boneWeights.clear();
    bindposes.clear();
    blendShapes.clear();
    // One empty sub-mesh remains, keeping the rule that there is at least one.
    m_subMeshes.assign(1, {});
    bounds = Bounds();
}

}  // namespace engine

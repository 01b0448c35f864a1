/*
 * Grows one mesh out of primitives that all go through the same two steps: AddVertex appends to
 * the parallel vertex arrays, and AddTriangle files indices under the current sub-mesh. The
 * triangles wait in m_triangles and reach the mesh only in Finish(). Weights and sub-mesh hold for
 * what is added afterwards, so they are set before the primitives they apply to. Blend shapes come
 * after the last primitive and the last Position() change. The loops divide by their ring, segment
 * and side counts, so those must be at least 1.
 */
#include "tools/content/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a primitive's own 0..1 coordinates into its part of the picture: with u = 0.5 and w = 0.5,
// s = 0.5 lands at 0.75.
Vec2 InRect(const UvRect& r, float s, float t) { return {r.u + r.w * s, r.v + r.h * t}; }

}  // namespace

int ProceduralMesh::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& color) {
    m_mesh->vertices.push_back(p);
    m_mesh->normals.push_back(n);
    m_mesh->uv.push_back(uv);
    m_mesh->colors.push_back(color);
    // Weights are taken from the final mesh-space position, after rotation, and are not taken
    // again if Position() moves the vertex later. The arrays share one index, so a skinned mesh
    // needs its callback set before its first vertex.
    if (m_weights) m_mesh->boneWeights.push_back(m_weights(p));
    return m_mesh->vertexCount() - 1;
}

// Front faces wind so that (b - a) x (c - a) points out: each triangle is turned to agree
// with the normals its vertices were given, whatever order a primitive lists them in.
void ProceduralMesh::AddTriangle(int a, int b, int c) {
    const auto& v = m_mesh->vertices;
    const auto& n = m_mesh->normals;
    const auto at = [](int i) { return static_cast<size_t>(i); };
    const Vec3 face = glm::cross(v[at(b)] - v[at(a)], v[at(c)] - v[at(a)]);
    // The summed normals stand for the outward side. A negative dot product means the corners run
    // the wrong way, and swapping two of them flips the face. A triangle without area gives 0 and
    // is kept as listed.
    if (glm::dot(face, n[at(a)] + n[at(b)] + n[at(c)]) < 0.0f) std::swap(b, c);
    // Sub-mesh lists are made on demand. Going straight from sub-mesh 0 to 2 leaves an empty list
    // for 1.
    if (static_cast<int>(m_triangles.size()) <= m_subMesh) m_triangles.resize(static_cast<size_t>(m_subMesh) + 1);
    m_triangles[static_cast<size_t>(m_subMesh)].insert(m_triangles[static_cast<size_t>(m_subMesh)].end(), {a, b, c});
}

void ProceduralMesh::AddEllipsoid(const Vec3& center, const Vec3& radii, const UvRect& uv, int rings, int segments,
                                  const engine::Quat& rotation, const Vec4& color) {
    const int first = vertexCount();
    for (int r = 0; r <= rings; ++r) {
        const float lat = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 bottom .. pi top
        // Runs to segments inclusive: the last column repeats the first one's positions with u = 1
        // instead of 0, so the texture does not run backwards across the seam. The default 10 x 16
        // makes 11 * 17 = 187 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float lon = -kPi + 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit(std::sin(lat) * std::sin(lon), -std::cos(lat), std::sin(lat) * std::cos(lon));
            const Vec3 p = center + rotation * (unit * radii);
            // Dividing by the radii, not multiplying, gives the true normal of a stretched sphere:
            // flat sides face more squarely outward. No radius may be 0.
            const Vec3 n = glm::normalize(rotation * (unit / radii));
            AddVertex(p, n, InRect(uv, static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)),
                      color);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b lie on the lower ring, c and d right above them. At the poles one ring
            // shrinks to a point, so one triangle of each pair there has practically no area.
            const int a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Seen from outside, going up a ring and along increasing longitude is clockwise.
            AddTriangle(a, c, d);
            AddTriangle(a, d, b);
        }
}

void ProceduralMesh::AddBox(const Vec3& center, const Vec3& size, const UvRect& uv, const engine::Quat& rotation,
                            const Vec4& color, int cuts) {
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Keeps the divisions below from dividing by 0 when a caller passes no cuts.
    cuts = std::max(1, cuts);
    for (const Vec3& n : normals) {
        // The top and bottom faces need another up axis, because the cross product of y with their
        // own normal would be zero.
        const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 right = glm::cross(up, n);
        const Vec3 c = n * h;
        const Vec3 ru = right * glm::abs(h), uu = up * glm::abs(h);
        // Each face gets its own vertices, so its normals stay flat and edges stay sharp. One cut
        // makes 6 * 4 = 24 vertices, four cuts make 6 * 25 = 150.
        const int first = vertexCount();
        for (int j = 0; j <= cuts; ++j)
            for (int i = 0; i <= cuts; ++i) {
                const float s = static_cast<float>(i) / static_cast<float>(cuts), t = static_cast<float>(j) / static_cast<float>(cuts);
                const Vec3 p = c + ru * (2.0f * s - 1.0f) + uu * (2.0f * t - 1.0f);
                AddVertex(center + rotation * p, rotation * n, InRect(uv, s, t), color);
            }
        for (int j = 0; j < cuts; ++j)
            for (int i = 0; i < cuts; ++i) {
                const int a = first + j * (cuts + 1) + i, b = a + 1, d = a + cuts + 1, e = d + 1;
                AddTriangle(a, d, e);
                AddTriangle(a, e, b);
            }
    }
}

void ProceduralMesh::AddCylinder(const Vec3& base, float radius, float height, const UvRect& uv, int segments,
                                 const engine::Quat& rotation, const Vec4& color, float topRadius) {
    // A negative topRadius, the default, means a straight cylinder; 0 is a real value and makes a
    // pointed cone.
    if (topRadius < 0.0f) topRadius = radius;
    const int first = vertexCount();
    for (int s = 0; s <= segments; ++s) {
        const float a = -kPi + 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        // Bottom and top vertices alternate, so column s starts at first + 2 * s. The side normals
        // stay level even when the top is narrower, so a cone is shaded like an upright wall.
        // Rotation turns about the base, not the middle.
        AddVertex(base + rotation * (dir * radius), rotation * dir, InRect(uv, u, 0.0f), color);
        AddVertex(base + rotation * (dir * topRadius + Vec3(0, height, 0)), rotation * dir, InRect(uv, u, 1.0f), color);
    }
    for (int s = 0; s < segments; ++s) {
        const int a = first + 2 * s, b = a + 1, c = a + 2, d = a + 3;
        AddTriangle(a, b, d);
        AddTriangle(a, d, c);
    }
    // The caps have vertices of their own, since the rim needs normals along the axis here and
    // outward ones on the side. Their texture is the circle that fits inside the rectangle.
    for (int end = 0; end < 2; ++end) {
        const float y = end ? height : 0.0f;
        const float r = end ? topRadius : radius;
        const Vec3 n = rotation * Vec3(0, end ? 1.0f : -1.0f, 0);
        const int mid = AddVertex(base + rotation * Vec3(0, y, 0), n, InRect(uv, 0.5f, 0.5f), color);
        const int ring = vertexCount();
        for (int s = 0; s <= segments; ++s) {
            const float a = -kPi + 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            AddVertex(base + rotation * Vec3(std::sin(a) * r, y, std::cos(a) * r), n,
                      InRect(uv, 0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)), color);
        }
        for (int s = 0; s < segments; ++s) {
            if (end) AddTriangle(mid, ring + s, ring + s + 1);
            else AddTriangle(mid, ring + s + 1, ring + s);
        }
    }
}

void ProceduralMesh::AddTorus(const Vec3& center, float radius, float tube, const UvRect& uv, int segments, int sides,
                              const engine::Quat& rotation) {
    const int first = vertexCount();
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 out(std::cos(a), std::sin(a), 0.0f);
        for (int k = 0; k <= sides; ++k) {
            const float b = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            // At b = 0 the normal points away from the ring's centre and at pi towards it, so
            // radius 1 with tube 0.1 spans 0.9 to 1.1.
            const Vec3 n = out * std::cos(b) + Vec3(0, 0, 1) * std::sin(b);
            AddVertex(center + rotation * (out * radius + n * tube), rotation * n,
                      InRect(uv, static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(k) / static_cast<float>(sides)),
                      Vec4(1.0f));
        }
    }
    const int row = sides + 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            const int a = first + s * row + k, b = a + 1, c = a + row, d = c + 1;
            AddTriangle(a, b, d);
            AddTriangle(a, d, c);
        }
}

void ProceduralMesh::AddQuad(const Vec3& center, const Vec2& size, const engine::Quat& rotation, const UvRect& uv,
                             bool twoSided) {
    // The quad lies in its local x-y plane facing -z (towards a camera looking along +z).
    const Vec3 h(size.x * 0.5f, size.y * 0.5f, 0.0f);
    const Vec3 corners[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}};
    const Vec2 tex[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int side = 0; side < (twoSided ? 2 : 1); ++side) {
        const Vec3 n = rotation * Vec3(0, 0, side ? 1.0f : -1.0f);
        int idx[4];
        // The second side repeats the corners with the opposite normal, since one vertex cannot
        // face both ways. It keeps the same texture coordinates, so the picture reads mirrored
        // from behind.
        for (int i = 0; i < 4; ++i) idx[i] = AddVertex(center + rotation * corners[i], n, InRect(uv, tex[i].x, tex[i].y), Vec4(1.0f));
        if (side == 0) {
            AddTriangle(idx[0], idx[2], idx[3]);
            AddTriangle(idx[0], idx[3], idx[1]);
        } else {
            AddTriangle(idx[0], idx[3], idx[2]);
            AddTriangle(idx[0], idx[1], idx[3]);
        }
    }
}

void ProceduralMesh::AddBlendShape(const std::string& name, const std::function<Vec3(int, const Vec3&)>& target) {
    engine::BlendShape s;
    s.name = name;
    // The callback returns an offset, not a new position. The deltas match vertices by index, so a
    // vertex added later would have none in this shape.
    for (int i = 0; i < vertexCount(); ++i) s.deltaVertices.push_back(target(i, m_mesh->vertices[static_cast<size_t>(i)]));
    m_mesh->blendShapes.push_back(std::move(s));
}

std::shared_ptr<engine::Mesh> ProceduralMesh::Finish() {
    // The count is set before the lists are filled, and is at least 1 even for a mesh without
    // triangles. The mesh is returned shared, not copied, so further additions through this
    // builder would change it too.
    m_mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(m_triangles.size())));
    for (size_t s = 0; s < m_triangles.size(); ++s) m_mesh->SetTriangles(m_triangles[s], static_cast<int>(s));
    m_mesh->RecalculateBounds();
    return m_mesh;
}

}  // namespace content

/*
 * Builds meshes from formulas, each call returning a new Mesh that shares nothing with earlier
 * ones. Flat-sided shapes go through one helper that appends a separate four-vertex face, while
 * the plane, tube and sphere fill a grid of vertices row by row and then join neighbouring rows
 * with two triangles per cell. Both ways keep positions, normals and texture coordinates in step,
 * one of each per vertex, and collect the indices in a local list that is handed to the mesh once
 * the vertices are in.
 */
#include "engine/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Adds a quad around the centre spanned by u and v (half sizes); cross(u, v) is its normal.
void AddFace(Mesh& m, std::vector<int>& indices, const Vec3& centre, const Vec3& u, const Vec3& v) {
    // Read before the corners are appended: a box's second face starts at 4 and so uses vertices 4
    // to 7.
    const int base = m.vertexCount();
    // u and v must be non-zero and not parallel, or the cross product has no direction to
    // normalize.
    const Vec3 normal = glm::normalize(glm::cross(u, v));
    // Ordered around the rim, so both triangles below turn from u towards v and agree with the
    // normal.
    const Vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    const Vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uv.push_back(uvs[i]);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const Vec3 h = size * 0.5f;
    const Vec3 x(h.x, 0.0f, 0.0f), y(0.0f, h.y, 0.0f), z(0.0f, 0.0f, h.z);
    std::vector<int> indices;
    // Each pair is ordered so that its cross product points along the centre offset: y then z
    // gives +x, z then y gives -x. Swapping a pair would turn that face inwards.
    AddFace(*m, indices, x, y, z);
    AddFace(*m, indices, -x, z, y);
    AddFace(*m, indices, y, z, x);
    AddFace(*m, indices, -y, x, z);
    AddFace(*m, indices, z, x, y);
    AddFace(*m, indices, -z, y, x);
    m->SetTriangles(std::move(indices));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int cells, float uvScale) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one cell, which also keeps the divisions by n below from dividing by zero.
    const int n = std::max(cells, 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(n), t = static_cast<float>(j) / static_cast<float>(n);
            m->vertices.emplace_back((s - 0.5f) * width, 0.0f, (t - 0.5f) * depth);
            m->normals.emplace_back(0.0f, 1.0f, 0.0f);
            m->uv.emplace_back(s * uvScale, t * uvScale);
        }
    std::vector<int> indices;
    // A row has one vertex more than it has cells. With 2 cells a row is 3 long, so the cell at i
    // = 1, j = 1 joins vertices 4, 7, 8 and 5.
    const int row = n + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Along +z then +x: cross(z, x) = +y faces up.
            const int a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            for (int k : {a, b, c, a, c, d}) indices.push_back(k);
        }
    m->SetTriangles(std::move(indices));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    std::vector<int> indices;
    // Height comes first because cross(y, x) is -z; width first would face the quad the other way.
    AddFace(*m, indices, Vec3(0.0f), Vec3(0.0f, height * 0.5f, 0.0f), Vec3(width * 0.5f, 0.0f, 0.0f));
    // The face's own uv runs along its spanning vectors; turn it so u follows x and v follows y.
    m->uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    m->SetTriangles(std::move(indices));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // Rows here count vertices, not bands, so two are needed for one band and for the division by
    // rows - 1.
    const int around = std::max(segments, 3), rows = std::max(rings, 2);
    for (int j = 0; j < rows; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rows - 1);
        // The last column repeats the first one's position with u = 1 instead of 0; sharing one
        // vertex would squeeze the whole texture backwards into the last segment.
        for (int i = 0; i <= around; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
            const Vec3 n(std::cos(a), 0.0f, std::sin(a));
            m->vertices.push_back(n * radius + Vec3(0.0f, t * height, 0.0f));
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(i) / static_cast<float>(around), t);
        }
    }
    std::vector<int> indices;
    const int row = around + 1;
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < around; ++i) {
            // Up the side then around: cross(up, around) points outwards.
            const int a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            for (int k : {a, b, c, a, c, d}) indices.push_back(k);
        }
    m->SetTriangles(std::move(indices));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    const int around = std::max(segments, 3), rows = std::max(rings, 2);
    // Unlike the tube, rings count bands here, hence one more row of vertices: 8 segments and 4
    // rings give 5 rows of 9, 45 vertices.
    for (int j = 0; j <= rows; ++j) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rows);
        for (int i = 0; i <= around; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
            // The minus sign starts the rows at the bottom pole, so they climb as the tube's do
            // and the same index order faces outwards.
            const Vec3 n(std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(i) / static_cast<float>(around),
                               static_cast<float>(j) / static_cast<float>(rows));
        }
    }
    std::vector<int> indices;
    const int row = around + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < around; ++i) {
            // In the first and last bands one triangle of each cell shrinks to practically no
            // area, since a whole row of vertices meets at the pole.
            const int a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            for (int k : {a, b, c, a, c, d}) indices.push_back(k);
        }
    m->SetTriangles(std::move(indices));
    m->RecalculateBounds();
    return m;
}

}  // namespace engine

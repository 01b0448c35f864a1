#pragma once
// Meshes built in code: rectangles, combined meshes, flat footprints of boxes and a skinned
// belt; and the boxes that enclose a mesh.
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Node.h"

class MeshUtil {
public:
    using MeshPtr = std::shared_ptr<engine::Mesh>;

    // A width x height rectangle centred on the origin: in the ground plane (x-z), or upright
    // (x-y, facing along z) when vertical. Vertices (-w,-h) (w,-h) (-w,h) (w,h) with texture
    // coordinates over the whole texture, triangles 0,2,3 and 0,3,1, every normal (0, 1, 0).
    static MeshPtr CreateRectangle(float width, float height, bool vertical);
    // The same with texture coordinates over (ux, uy) to (ux + uw, uy + uh).
    static MeshPtr CreateRectangle(float width, float height, float ux, float uy, float uw, float uh, bool vertical);

    // The box of the vertices (zero size at the first vertex, grown by each further one; zero
    // size at the origin without vertices), as they are, moved by a matrix, or in world space.
    static engine::Bounds GetBounds(const engine::Mesh& mesh);
    static engine::Bounds GetBounds(const engine::Mesh& mesh, const engine::Mat4& m);
    static engine::Bounds GetBounds(const engine::Mesh& mesh, const engine::Node& node);

    // One mesh of all their triangles, indices raised by the vertices before them; the only mesh
    // itself for a one-element list; null (with a silent log line) for an empty list.
    static MeshPtr CombineMeshes(const std::vector<MeshPtr>& meshes);
    // Moves every vertex of the mesh itself, recomputes its bounds and normals; returns it.
    static MeshPtr Move(const MeshPtr& mesh, const engine::Vec3& offset);
    // A flat rectangle on the ground plane under each box, all combined.
    static MeshPtr CreateMeshFromBounds_ignoreY(const std::vector<engine::Bounds>& boxes);
    // A node "Belt" with a skinned strip of `segments` cross lines from z = 0 to z = length and
    // one bone per line; null for fewer than two segments.
    static engine::Node* CreateBelt(float width, float length, int segments);
};

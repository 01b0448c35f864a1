#pragma once
// Simple meshes made in code: boxes, planes, cylinders and spheres with normals and texture
// coordinates, their faces wound so that they face outwards (engine/Mesh.h). Stand-ins for
// content still to come, and the shapes of tests and benchmarks.
#include <memory>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class Primitives {
public:
    // A box of the size centred on the origin; each face has its own four vertices.
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    // A flat rectangle in the x-z plane facing +y, cut into `cells` x `cells` squares; its
    // texture coordinates run 0..`uvScale` across it.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int cells = 1, float uvScale = 1.0f);
    // An upright quad in the x-y plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(float width, float height);
    // An open tube standing on the origin along +y, `segments` around and `rings` rows of
    // vertices from bottom to top (at least 2).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, int rings);
    // A sphere around the origin, `segments` around and `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
};

}  // namespace engine

// Wavefront OBJ meshes: a text without faces, or with an index that names nothing, gives null;
// a mesh that reads has every triangle corner inside its vertices.
#include "engine/Mesh.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto mesh = engine::Mesh::FromObj(fuzz::Text(data, size));
    if (!mesh) return 0;
    for (const int corner : mesh->triangles())
        if (corner < 0 || corner >= mesh->vertexCount()) fuzz::Finding("a triangle corner names no vertex");
    return 0;
}

#pragma once
// Writes object templates and animation clips as glTF 2.0 binary files (.glb) that a common 3D
// viewer opens: node hierarchy, meshes with normals, texture coordinates, colours, skins and
// morph targets (named in the mesh's "targetNames" extra), cameras, materials with their main texture
// and normal map embedded as PNG, and animations. Engine data beyond glTF rides in extras:
// per node "layer", "active" and "collider"; per material "shader", "colors" and "floats"; per
// clip "length", "wrapMode" and the blend-shape tracks ("weightTracks"). The same input gives
// the same bytes.
#include <vector>

#include "engine/assets/ModelData.h"

namespace engine {

class AnimationClip;

class GltfWriter {
public:
    static std::vector<unsigned char> WriteModel(const ModelData& model);
    static std::vector<unsigned char> WriteClip(const AnimationClip& clip);
};

}  // namespace engine

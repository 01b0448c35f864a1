#pragma once
// The content of an object template as plain data: a node tree (parents before children), the
// meshes, materials and skins its nodes use, and per node a layer, an active flag, whether its
// renderer casts shadows, and at most one collider and a camera. The package reader fills it
// from glTF; the package writer turns it into glTF; an ObjectTemplate makes scene nodes from it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Material;
class Mesh;

enum class ColliderKind { Sphere, Box, Capsule };

struct ColliderData {
    ColliderKind kind = ColliderKind::Sphere;
    Vec3 center{0.0f};
    float radius = 0.5f;    // sphere, capsule
    Vec3 size{1.0f};        // box
    float height = 2.0f;    // capsule
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
};

// A camera on a node: perspective with a vertical field of view, or orthographic.
struct CameraData {
    bool orthographic = false;
    float fieldOfView = 60.0f;      // degrees, vertical
    float orthographicSize = 5.0f;  // half the view's height
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

struct ModelNodeData {
    std::string name;
    int parent = -1;  // index of an earlier node; -1 for the root
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    int mesh = -1;               // index into meshes, -1 for none
    std::vector<int> materials;  // one per sub-mesh, indices into materials (-1: empty slot)
    int skin = -1;               // index into skins: the mesh is drawn skinned
    std::string layer;           // layer name; empty keeps the parent's
    bool active = true;
    bool castShadows = true;     // whether the node's renderer is drawn into the shadow map
    std::optional<ColliderData> collider;
    std::optional<CameraData> camera;
};

// The joints (node indices) matching the mesh's bind poses, and the root of the skeleton.
struct SkinData {
    std::vector<int> joints;
    int skeleton = -1;
};

struct ModelData {
    std::vector<ModelNodeData> nodes;  // nodes[0] is the template's root
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<SkinData> skins;

    // The index of the first node of that name, or -1.
    int FindNode(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine

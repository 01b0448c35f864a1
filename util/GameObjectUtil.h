#pragma once
// Makes auxiliary nodes and describes a node in one line.
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

class GameObjectUtil {
public:
    // A new top-level node that becomes the parent of `node` (which keeps its world placement).
    static engine::Node* CreateParent(engine::Node* node, const std::string& name);
    // A new child with identity local placement.
    static engine::Node* CreateChild(engine::Node* node, const std::string& name);
    // Destroys every child at once.
    static void DeleteAllChirdren(engine::Node* node);
    // "ap:<world pos>,lr:<local rot>,ls:<local scale>,L:<layer>,<absolute path>".
    static std::string GetInfo(const engine::Node* node);

    static constexpr const char* CONE_MESH_PATH = "Data/Mesh/Cone";
    static constexpr const char* CONE_SHADER_PATH = "Shaders/MLSimpleColor";
    // A coloured cone marker (white when no colour is given) scaled by `scale` on all axes;
    // null when the packaged cone is missing.
    static engine::Node* CreateCone(float scale, std::optional<engine::Vec4> color = std::nullopt);
    // A node "Skinned Mesh Shadow" at height 0.5 with a flat width x depth rectangle whose -x
    // edge follows the bone "bone0" and whose +x edge follows "bone1".
    static engine::Node* CreateSkinnedMeshShadow(float width, float depth);
};

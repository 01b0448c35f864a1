#pragma once
// Makes auxiliary nodes and describes a node in one line.
#include <string>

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
};

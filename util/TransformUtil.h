#pragma once
// Operations on a node's local placement and on its direct children, in child order.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

class TransformUtil {
public:
    // Local position zero, rotation identity, scale one.
    static void Reset(engine::Node* n);
    // Reset of every child.
    static void ResetChildrenLocals(engine::Node* n);
    // Local scale (scale, scale, scale), then local position (x, y, z).
    static void SetScalePostion(engine::Node* n, float scale, float x, float y, float z);
    static std::vector<engine::Node*> GetChildrenGameObject(engine::Node* n);
    // Calls the action for every child the node had when called.
    static void ActionChild(engine::Node* n, const std::function<void(engine::Node*)>& action);
    // Destroys every child at once: as many times as the node had children, the first child.
    static void DeleteAllChildren(engine::Node* n);
    // The first child whose name begins with the text; null when none (grandchildren not searched).
    static engine::Node* FindChildByNameStartWith(engine::Node* n, const std::string& text);
};

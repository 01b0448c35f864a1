#include "util/GameObjectUtil.h"

#include "util/HierarchyUtility.h"

engine::Node* GameObjectUtil::CreateParent(engine::Node* node, const std::string& name) {
    engine::Node* p = engine::Node::Create(name);
    node->SetParent(p, true);
    return p;
}

engine::Node* GameObjectUtil::CreateChild(engine::Node* node, const std::string& name) {
    return engine::Node::Create(name, node);
}

void GameObjectUtil::DeleteAllChirdren(engine::Node* node) {
    while (node->childCount() > 0) engine::Node::DestroyImmediate(node->GetChild(0));
}

std::string GameObjectUtil::GetInfo(const engine::Node* node) {
    return "ap:" + engine::ToText(node->position()) + ",lr:" + engine::ToText(node->localRotation()) +
           ",ls:" + engine::ToText(node->localScale()) + ",L:" + std::to_string(node->layer()) + "," +
           HierarchyUtility::GetAbsoluteNodePath(node);
}

#pragma once
// An object template from an asset package: a node tree with its meshes, materials, skins,
// colliders and layers, which Instantiate turns into scene nodes. Instances share the
// template's meshes and materials (as any renderer shares its materials until it reads its own
// copies). The package that made the template remembers every instance so that unloading it
// with its objects can remove them.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/assets/ModelData.h"

namespace engine {

class Node;

class ObjectTemplate : public Object {
public:
    // The instances made so far; shared with the package.
    using InstanceList = std::vector<Ref<Node>>;

    ObjectTemplate(std::string name, ModelData data, std::shared_ptr<InstanceList> instances = nullptr);

    const std::string& name() const { return m_name; }
    const ModelData& data() const { return m_data; }

    // Makes the node tree under the parent (at the top level of the scene when there is none),
    // the root keeping the template's local placement. Needs a running engine.
    Node* Instantiate(Node* parent = nullptr) const;

    std::string ToString() const override { return m_name + " (ObjectTemplate)"; }

private:
    void AddComponents(const ModelNodeData& n, Node* node, const std::vector<Node*>& made) const;

    std::string m_name;
    ModelData m_data;
    std::shared_ptr<InstanceList> m_instances;
};

}  // namespace engine

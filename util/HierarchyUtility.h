#pragma once
// Name searches and walks over node subtrees. Pre-order everywhere: a node before its
// children, children in index order. Searches give null (or an empty list) when nothing matches.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/Shader.h"

class HierarchyUtility {
public:
    using NodeAction = std::function<void(engine::Node*)>;

    // The first node in pre-order named `name` (case-sensitive unless ignoreCase); root may be null.
    static engine::Node* FindGameObject(engine::Node* root, const std::string& name, bool ignoreCase = false);
    // The first node matching a "/"-separated path of wildcard parts, compared upward from the node.
    static engine::Node* FindGameObjectByUncPath(engine::Node* root, const std::string& path, bool ignoreCase = false);
    static engine::Node* FindGameObjectContains(engine::Node* root, const std::string& part);
    static std::vector<engine::Node*> CollectGameObjectContains(engine::Node* root, const std::string& part);
    static engine::Node* FindNearestGameObjectContains(engine::Node* root, const engine::Vec3& pos, const std::string& part);
    static engine::Node* FindGameObjectParentRecursiveContains(engine::Node* node, const std::string& part);

    // The component of kind T on the first direct child that has one; grandchildren not searched.
    template <class T>
    static T* FindComponentInChildren(engine::Node* root) {
        for (int i = 0; i < root->childCount(); ++i)
            if (T* c = root->GetChild(i)->GetComponent<T>()) return c;
        return nullptr;
    }
    // The component of kind T on the node or its nearest ancestor that has one.
    template <class T>
    static T* FindInParents(engine::Node* node) {
        for (engine::Node* n = node; n; n = n->parent())
            if (T* c = n->GetComponent<T>()) return c;
        return nullptr;
    }

    // Nodes from this one up to the top, itself included (0 for no node).
    static int CountDepth(const engine::Node* node);
    // "/" and each name from the top down; at most the 200 lowest names.
    static std::string GetAbsoluteNodePath(const engine::Node* node);

    // Calls the action for every node in pre-order; a null root walks the active top-level nodes.
    static void TraverseGameObject(engine::Node* root, const NodeAction& action);
    static void TraverseGameObject(const NodeAction& action) { TraverseGameObject(nullptr, action); }
    template <class T>
    static void TraverseComponent(engine::Node* root, const std::function<void(T*)>& action) {
        TraverseGameObject(root, [&](engine::Node* n) {
            if (T* c = n->GetComponent<T>()) action(c);
        });
    }
    static void TraverseSetLayerMask(engine::Node* root, int layer);

    // The renderer of a node is its first renderer component.
    using RendererAction = std::function<void(engine::Renderer*)>;
    using MaterialAction = std::function<void(const std::shared_ptr<engine::Material>&)>;
    // Calls the action with the renderer of every node in pre-order that has one.
    static void TraverseRenderer(engine::Node* root, const RendererAction& action);
    // Calls the action with each of every renderer's own material copies, in list order
    // (empty slots are skipped).
    static void TraverseMaterial(engine::Node* root, const MaterialAction& action);
    // The same with the renderers' shared materials.
    static void TraverseSharedMaterial(engine::Node* root, const MaterialAction& action);
    static void TraverseSetRenderSortOder(engine::Node* root, int order);
    // Gives every material copy of every renderer the shader; nothing without a shader.
    static void TraverseSetShader(engine::Node* root, const std::shared_ptr<engine::Shader>& shader);
    // The same on the shared materials.
    static void TraverseSetShaderForSkinnedMesh(engine::Node* root, const std::shared_ptr<engine::Shader>& shader);
    // Enables or disables every renderer of the subtree.
    static void TraverseVisibility(engine::Node* root, bool visible);
    // Calls the action for the node and each ancestor upward; throws
    // "{E5D6003F-6F13-442C-89F1-2044761F08A6}" after 10,000 steps.
    static void TraverseParent(engine::Node* node, const NodeAction& action);
    // Renames every node of the subtree named oldName; returns how many.
    static int RenameAll(engine::Node* root, const std::string& oldName, const std::string& newName);

    // A walk that spends at least one frame per node: Work(node) runs on G::mono, one node at a
    // time in pre-order; the completion action comes once every root has been walked. Make it
    // with std::make_shared: the running walk keeps itself alive.
    class TraverseGameObjectAsync : public std::enable_shared_from_this<TraverseGameObjectAsync> {
    public:
        TraverseGameObjectAsync() = default;
        virtual ~TraverseGameObjectAsync() = default;
        void Run(engine::Node* root, engine::Component* host, std::function<void()> retcb);
        // The work for one node; the base waits one frame.
        virtual engine::Routine Work(engine::Node* node);

        std::vector<engine::Ref<engine::Node>> m_rootList;
        engine::Ref<engine::Component> m_mono;
        std::function<void()> m_retcb;

    private:
        static engine::Routine Outer(std::shared_ptr<TraverseGameObjectAsync> self);
        static engine::Routine NodeRoutine(std::shared_ptr<TraverseGameObjectAsync> self, engine::Ref<engine::Node> node);
    };

private:
    static std::vector<engine::Node*> ActiveTopLevel();
};

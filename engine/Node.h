#pragma once
// A node of the scene graph: a name, a parent, ordered children, active flags, a layer, a tag,
// a transform and components. The engine owns nodes; game code holds Ref<Node> handles.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Engine;

class Node : public Object {
public:
    // Creates a node under the parent, or at the top level of the scene when there is none.
    static Node* Create(const std::string& name, Node* parent = nullptr);
    // Copies the subtree with its components, under the parent (top level when absent). The copy
    // keeps the source's name; with worldStays it keeps the source's world placement.
    static Node* Instantiate(const Node* source, Node* parent = nullptr, bool worldStays = true);
    // Destroys the node and its subtree at the end of the frame.
    static void Destroy(Node* n);
    // Destroys the node and its subtree now.
    static void DestroyImmediate(Node* n);

    ~Node() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    int layer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }

    // Hierarchy.
    Node* parent() const { return m_parent; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Node* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetParent(Node* p, bool worldStays = true);
    Node* root();
    // The direct child of that name, or null.
    Node* Find(const std::string& childName) const;

    // Activity: own flag and whether every ancestor is active too.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // Survives scene loads (only top-level nodes can be persistent).
    void MarkPersistent();
    // Goes with the next scene load again.
    void ClearPersistent();
    bool persistent() const;
    bool pendingDestroy() const { return m_pendingDestroy; }

    // Transform, local.
    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vec3& p) { m_localPosition = p; }
    void SetLocalRotation(const Quat& q) { m_localRotation = q; }
    void SetLocalScale(const Vec3& s) { m_localScale = s; }
    Vec3 localEulerAngles() const { return QuatToEuler(m_localRotation); }
    void SetLocalEulerAngles(const Vec3& d) { m_localRotation = EulerToQuat(d); }

    // Transform, world.
    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 lossyScale() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // The first component of the kind on this node or below it, in pre-order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : m_children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    std::string ToString() const override { return m_name; }

private:
    friend class Engine;
    friend class Component;
    explicit Node(std::string name) : m_name(std::move(name)) {}

    void Attach(std::unique_ptr<Component> c);
    void PropagateActivation(bool nowActive);
    void CallDestroyHooks();
    std::unique_ptr<Node> Detach();
    static Node* CloneInto(const Node* src, Node* parent, CloneMap& map);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& ch : m_children) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_persistent = false;
    bool m_pendingDestroy = false;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = IdentityQuat();
    Vec3 m_localScale{1.0f};
};

} // namespace engine

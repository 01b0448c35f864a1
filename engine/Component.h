#pragma once
// Behaviour attached to a node. The engine calls, in this order over a component's life:
// Awake (when first active), OnEnable, Start (once, before the first Update), Update and
// LateUpdate every frame while active and enabled, OnDisable, OnDestroy.
#include <memory>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Node;
class Engine;

// Maps every object of a cloned subtree to its copy, so copied handles can point into the copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override;

    Node* node() const { return m_node; }
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A copy of this component for a cloned node, or null when the component is not copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on the copy once the whole subtree is cloned, to redirect handles into the copy.
    virtual void OnCloned(const CloneMap& map) {}

    // Starts a routine hosted here; its first step runs before this returns.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    // Marks the component destroyed at once (handles read null); it is released at frame end.
    static void Destroy(Component* c);

    std::string ToString() const override;

private:
    friend class Node;
    friend class Engine;
    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;
    bool m_started = false;
    bool m_destroyCalled = false;
};

// Gives a component class its copy for cloned nodes: class Image : public Cloneable<Image> {...}
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A handle copied from a cloned subtree, redirected to the copy when its target was cloned too.
template <class T>
void RemapRef(Ref<T>& ref, const CloneMap& map) {
    T* p = ref.get();
    if (!p) return;
    auto it = map.find(p);
    if (it != map.end()) ref = Ref<T>(static_cast<T*>(it->second));
}

} // namespace engine

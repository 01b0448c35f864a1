/*
 * Keeps the scene tree: a node is owned by its parent's child list or, as a root, by the engine,
 * while raw pointers serve for navigation. Transforms are stored locally, and world values are
 * computed on request by walking up the parents. Changes of activity pass through
 * PropagateActivation, which uses flags on the components to pair OnEnable with OnDisable and run
 * Awake once. Destruction runs CallDestroyHooks over the subtree before its memory is released.
 */
#include "engine/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace engine {

Node* Node::Create(const std::string& name, Node* parent) {
    std::unique_ptr<Node> n(new Node(name));
    Node* raw = n.get();
    if (parent) {
        raw->m_parent = parent;
        raw->m_layer = parent->m_layer;
        parent->m_children.push_back(std::move(n));
    } else {
        Engine::Current().AddRoot(std::move(n));
    }
    return raw;
}

Node::~Node() = default;

Node* Node::GetChild(int i) const {
    if (i < 0 || i >= childCount()) throw std::out_of_range("Transform child out of bounds");
    return m_children[static_cast<size_t>(i)].get();
}

int Node::GetSiblingIndex() const {
    if (!m_parent) {
        const auto& roots = Engine::Current().roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < m_parent->m_children.size(); ++i)
        if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Does nothing for a root. The index is the place after removal: moving A to 1 in [A, B, C] leaves
// [B, C] first, then gives [B, A, C].
void Node::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    const int from = GetSiblingIndex();
    auto own = std::move(v[static_cast<size_t>(from)]);
    v.erase(v.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, std::move(own));
}

// The huge index is clamped to the end of the list.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Node* Node::root() {
    Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

// Looks at direct children only and returns the first of that name.
Node* Node::Find(const std::string& childName) const {
    for (const auto& c : m_children)
        if (c->m_name == childName) return c.get();
    return nullptr;
}

// Hands ownership to the caller: dropping the result destroys the whole subtree.
std::unique_ptr<Node> Node::Detach() {
    if (!m_parent) return Engine::Current().TakeRoot(this);
    auto& v = m_parent->m_children;
    auto it = std::find_if(v.begin(), v.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<Node> own = std::move(*it);
    v.erase(it);
    m_parent = nullptr;
    return own;
}

void Node::SetParent(Node* p, bool worldStays) {
    if (p == m_parent) return;
    // Walks up from the new parent. A cycle would cut the subtree off from its owner and make
    // every upward walk through it endless.
    for (Node* a = p; a; a = a->m_parent)
        if (a == this) throw std::invalid_argument("A node cannot become a child of itself or of its descendant");
    // Activity and world transform depend on the old parent chain, so they are read before Detach
    // cuts it.
    const bool wasActive = activeInHierarchy();
    const Vec3 wPos = position();
    const Quat wRot = rotation();
    const Vec3 wScale = lossyScale();
    std::unique_ptr<Node> own = Detach();
    // Persistence is read from the root alone, so a moved node gives up its own flag and follows
    // the root it ends up under.
    m_persistent = false;
    if (p) {
        m_parent = p;
        p->m_children.push_back(std::move(own));
    } else {
        Engine::Current().AddRoot(std::move(own));
    }
    if (worldStays) {
        SetPosition(wPos);
        SetRotation(wRot);
        const Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is 0, the world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_localScale = Vec3(safeDiv(wScale.x, ps.x), safeDiv(wScale.y, ps.y), safeDiv(wScale.z, ps.z));
    }
    const bool nowActive = activeInHierarchy();
    // Comes last so that hooks already see the new parent and transform.
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_activeSelf) return false;
    return true;
}

void Node::SetActive(bool on) {
    if (m_activeSelf == on) return;
    const bool was = activeInHierarchy();
    m_activeSelf = on;
    const bool now = activeInHierarchy();
    // Under an inactive ancestor only the flag changes; the hooks wait until the ancestor is
    // switched on.
    if (was != now) PropagateActivation(now);
}

void Node::PropagateActivation(bool nowActive) {
    // Walk by handle: a hook may destroy nodes of this subtree.
    for (size_t i = 0; i < m_components.size(); ++i) {
        // Indexing with a fresh size each pass survives a hook that attaches components and makes
        // the vector reallocate; the flags keep such a newcomer from being woken twice.
        Component* c = m_components[i].get();
        if (!c->IsAlive()) continue;
        if (nowActive) {
            if (!c->m_awoken) { c->m_awoken = true; c->Awake(); }
            // Life is tested again because Awake may have ended it. Flags are set before the
            // calls, so a nested activation from within a hook does not repeat them.
            if (c->m_enabled && !c->m_enabledCalled && c->IsAlive()) { c->m_enabledCalled = true; c->OnEnable(); }
        } else {
            if (c->m_enabledCalled) { c->m_enabledCalled = false; c->OnDisable(); }
            if (Engine::HasCurrent()) Engine::Current().StopRoutinesOf(c);
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        Node* ch = m_children[i].get();
        // A child switched off itself was inactive before and stays so, and its subtree with it.
        if (ch->m_activeSelf) ch->PropagateActivation(nowActive);
    }
}

void Node::MarkPersistent() {
    root()->m_persistent = true;
}

void Node::ClearPersistent() {
    root()->m_persistent = false;
}

bool Node::persistent() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n->m_persistent;
}

void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Node and list entry are in place before Awake, so the hook can already use them. On an
    // inactive node Awake waits for the first activation.
    raw->m_node = this;
    m_components.push_back(std::move(c));
    if (activeInHierarchy()) {
        raw->m_awoken = true;
        raw->Awake();
        if (raw->IsAlive() && raw->m_enabled && !raw->m_enabledCalled) {
            raw->m_enabledCalled = true;
            raw->OnEnable();
        }
    }
}

// Children go before the node's own components. m_destroyCalled keeps a second pass from repeating
// the hooks, and OnDestroy is called only on components that had Awake.
void Node::CallDestroyHooks() {
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->CallDestroyHooks();
    for (auto& c : m_components) {
        if (c->m_destroyCalled) continue;
        c->m_destroyCalled = true;
        if (c->m_enabledCalled) { c->m_enabledCalled = false; c->OnDisable(); }
        if (c->m_awoken) c->OnDestroy();
        if (Engine::HasCurrent()) Engine::Current().StopRoutinesOf(c.get());
        c->MarkDead();
    }
    MarkDead();
}

void Node::Destroy(Node* n) {
    if (!n || n->m_pendingDestroy) return;
    // The node stays in the tree for now; the mark stops a second queueing and makes CloneInto
    // pass over it as a child.
    n->m_pendingDestroy = true;
    Engine::Current().QueueDestroy(n);
}

void Node::DestroyImmediate(Node* n) {
    if (!n || !n->IsAlive()) return;
    // Hooks run while the node is still attached, so they can reach its parent.
    n->CallDestroyHooks();
    std::unique_ptr<Node> own = n->Detach();
    // `own` releases the subtree here.
}

Mat4 Node::localMatrix() const {
    // Translation * rotation * scale: a point is scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), m_localPosition);
    m = m * glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 Node::localToWorldMatrix() const {
    return m_parent ? m_parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Node::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Node::position() const {
    return m_parent ? Vec3(m_parent->localToWorldMatrix() * Vec4(m_localPosition, 1.0f)) : m_localPosition;
}

void Node::SetPosition(const Vec3& p) {
    m_localPosition = m_parent ? Vec3(m_parent->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
}

Quat Node::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Node::SetRotation(const Quat& q) {
    // Undoing the parent's rotation on the left makes parent * local equal q again.
    m_localRotation = m_parent ? glm::inverse(m_parent->rotation()) * q : q;
}

Vec3 Node::lossyScale() const {
    // A plain product per axis that leaves rotation out: 2 over 3 gives 6 even if the child is
    // turned.
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

Node* Node::CloneInto(const Node* src, Node* parent, CloneMap& map) {
    std::unique_ptr<Node> n(new Node(src->m_name));
    Node* raw = n.get();
    // Records original to copy for nodes and components alike; OnCloned later receives the
    // finished map.
    map[src] = raw;
    raw->m_tag = src->m_tag;
    raw->m_layer = src->m_layer;
    raw->m_activeSelf = src->m_activeSelf;
    raw->m_localPosition = src->m_localPosition;
    raw->m_localRotation = src->m_localRotation;
    raw->m_localScale = src->m_localScale;
    raw->m_parent = parent;
    if (parent) parent->m_children.push_back(std::move(n));
    else Engine::Current().AddRoot(std::move(n));
    for (const auto& c : src->m_components) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) continue;
        copy->m_node = raw;
        map[c.get()] = copy.get();
        // Added directly and not through Attach, which would call Awake on a half-built copy.
        raw->m_components.push_back(std::move(copy));
    }
    for (const auto& ch : src->m_children)
        if (!ch->m_pendingDestroy) CloneInto(ch.get(), raw, map);
    return raw;
}

Node* Node::Instantiate(const Node* source, Node* parent, bool worldStays) {
    if (!source) throw std::invalid_argument("The object you want to instantiate is null.");
    CloneMap map;
    // Build detached from any parent first, so nothing wakes before the whole copy exists.
    Node* copy = CloneInto(source, nullptr, map);
    // While the copy is off, the SetParent calls below see no change of activity and so run no
    // hooks.
    copy->m_activeSelf = false;
    const Vec3 wPos = source->position();
    const Quat wRot = source->rotation();
    const Vec3 wScale = source->lossyScale();
    // The copy is a root at this point, so the source's world values serve as its local ones.
    copy->m_localPosition = wPos;
    copy->m_localRotation = wRot;
    copy->m_localScale = wScale;
    if (parent) {
        if (worldStays) copy->SetParent(parent, true);
        else {
            copy->SetParent(parent, false);
            // SetParent left the world values in the local fields; the source's own local ones
            // replace them.
            copy->m_localPosition = source->m_localPosition;
            copy->m_localRotation = source->m_localRotation;
            copy->m_localScale = source->m_localScale;
        }
    }
    // Runs after the whole map is filled and before any Awake of the copy.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) c->OnCloned(map);
    copy->m_activeSelf = source->m_activeSelf;
    if (copy->activeInHierarchy()) copy->PropagateActivation(true);
    return copy;
}

} // namespace engine

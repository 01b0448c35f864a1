/*
 * Walks node trees to find, collect or change nodes, renderers and materials. Nearly everything
 * goes through TraverseGameObject, which hands each node to a callback; the renderer walk is built
 * on it, the material walks on the renderer walk, and the bulk setters on those. A null root
 * therefore makes a setter act on all active top-level trees. Upward searches and path texts
 * follow parent() instead. The asynchronous walk repeats the same order as coroutines, spread over
 * frames.
 */
#include "util/HierarchyUtility.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "model/G.h"
#include "util/StringUtil.h"

namespace {

// The node is used again after the action returns, so an action must not destroy the node it is
// given.
void Visit(engine::Node* n, const HierarchyUtility::NodeAction& action) {
    action(n);
    // The child count is read afresh before each child: the action may add or remove children.
    for (int i = 0; i < n->childCount(); ++i) Visit(n->GetChild(i), action);
}

// "a//b" gives "a", "", "b", and an empty text gives one empty part, so the result is never empty.
std::vector<std::string> SplitKeepEmpty(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) { parts.push_back(cur); cur.clear(); }
        else cur.push_back(c);
    }
    parts.push_back(cur);
    return parts;
}

} // namespace

// Only the top-level node's own active flag is tested; inactive nodes further down are still
// walked. The list is a snapshot, so an action may add top-level nodes without disturbing the loop
// over it.
std::vector<engine::Node*> HierarchyUtility::ActiveTopLevel() {
    std::vector<engine::Node*> out;
    for (const auto& r : engine::Engine::Current().roots())
        if (r->activeSelf()) out.push_back(r.get());
    return out;
}

void HierarchyUtility::TraverseGameObject(engine::Node* root, const NodeAction& action) {
    if (root) {
        Visit(root, action);
        return;
    }
    for (engine::Node* r : ActiveTopLevel()) Visit(r, action);
}

engine::Node* HierarchyUtility::FindGameObject(engine::Node* root, const std::string& name, bool ignoreCase) {
    engine::Node* found = nullptr;
    const std::string wanted = ignoreCase ? StringUtil::ToLower(name) : name;
    // The walk cannot be stopped from inside the callback, so after a hit the remaining nodes are
    // still visited but return at once.
    TraverseGameObject(root, [&](engine::Node* n) {
        if (found) return;
        if ((ignoreCase ? StringUtil::ToLower(n->name()) : n->name()) == wanted) found = n;
    });
    return found;
}

// The parts are reversed so that index 0 is the node's own name: "a/b" becomes {"b", "a"} and
// matches a node b whose parent is a, however deep that pair lies. A leading "/" adds an empty
// part, which needs one more ancestor to be compared with.
engine::Node* HierarchyUtility::FindGameObjectByUncPath(engine::Node* root, const std::string& path, bool ignoreCase) {
    std::vector<std::string> parts = SplitKeepEmpty(path, '/');
    std::reverse(parts.begin(), parts.end());
    const int count = static_cast<int>(parts.size());
    engine::Node* found = nullptr;
    TraverseGameObject(root, [&](engine::Node* n) {
        // With at least `count` nodes up to the top, the climb below cannot reach null before the
        // last comparison.
        if (found || CountDepth(n) < count) return;
        engine::Node* cur = n;
        for (int i = 0; i < count; ++i, cur = cur->parent())
            if (!StringUtil::CheckWildcard(cur->name(), parts[static_cast<size_t>(i)], ignoreCase)) return;
        found = n;
    });
    return found;
}

engine::Node* HierarchyUtility::FindGameObjectContains(engine::Node* root, const std::string& part) {
    engine::Node* found = nullptr;
    TraverseGameObject(root, [&](engine::Node* n) {
        if (!found && n->name().find(part) != std::string::npos) found = n;
    });
    return found;
}

std::vector<engine::Node*> HierarchyUtility::CollectGameObjectContains(engine::Node* root, const std::string& part) {
    std::vector<engine::Node*> out;
    TraverseGameObject(root, [&](engine::Node* n) {
        if (n->name().find(part) != std::string::npos) out.push_back(n);
    });
    return out;
}

engine::Node* HierarchyUtility::FindNearestGameObjectContains(engine::Node* root, const engine::Vec3& pos,
                                                              const std::string& part) {
    engine::Node* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    TraverseGameObject(root, [&](engine::Node* n) {
        if (n->name().find(part) == std::string::npos) return;
        const engine::Vec3 d = n->position() - pos;
        // Squared distance gives the same order without a root: distances 3 and 5 compare as 9 and
        // 25.
        const float dist = glm::dot(d, d);
        // The strict comparison keeps the earlier node in pre-order on a tie; `!best` accepts the
        // first match whatever its distance.
        if (!best || dist < bestDist) {
            best = n;
            bestDist = dist;
        }
    });
    return best;
}

// The search starts at the parent, so the node's own name is not tested.
engine::Node* HierarchyUtility::FindGameObjectParentRecursiveContains(engine::Node* node, const std::string& part) {
    for (engine::Node* n = node ? node->parent() : nullptr; n; n = n->parent())
        if (n->name().find(part) != std::string::npos) return n;
    return nullptr;
}

int HierarchyUtility::CountDepth(const engine::Node* node) {
    int d = 0;
    for (const engine::Node* n = node; n; n = n->parent()) ++d;
    return d;
}

std::string HierarchyUtility::GetAbsoluteNodePath(const engine::Node* node) {
    constexpr int kMaxNames = 200;
    // Holds pointers into the nodes' names to save copies; they are used up before anything can
    // rename a node.
    std::deque<const std::string*> names;
    for (const engine::Node* n = node; n && static_cast<int>(names.size()) < kMaxNames; n = n->parent())
        names.push_front(&n->name());
    std::string out;
    for (const std::string* s : names) out += "/" + *s;
    return out;
}

void HierarchyUtility::TraverseSetLayerMask(engine::Node* root, int layer) {
    TraverseGameObject(root, [layer](engine::Node* n) { n->SetLayer(layer); });
}

void HierarchyUtility::TraverseRenderer(engine::Node* root, const RendererAction& action) {
    TraverseGameObject(root, [&](engine::Node* n) {
        if (engine::Renderer* r = n->GetComponent<engine::Renderer>()) action(r);
    });
}

void HierarchyUtility::TraverseMaterial(engine::Node* root, const MaterialAction& action) {
    TraverseRenderer(root, [&](engine::Renderer* r) {
        const engine::MaterialList list = r->materials();  // a copy: the action may change the list
        for (const auto& m : list)
            if (m) action(m);
    });
}

// A material used by several renderers or slots reaches the action once for each use, so the
// action should bear being repeated.
void HierarchyUtility::TraverseSharedMaterial(engine::Node* root, const MaterialAction& action) {
    TraverseRenderer(root, [&](engine::Renderer* r) {
        const engine::MaterialList list = r->sharedMaterials();
        for (const auto& m : list)
            if (m) action(m);
    });
}

void HierarchyUtility::TraverseSetRenderSortOder(engine::Node* root, int order) {
    TraverseRenderer(root, [order](engine::Renderer* r) { r->sortingOrder = order; });
}

void HierarchyUtility::TraverseSetShader(engine::Node* root, const std::shared_ptr<engine::Shader>& shader) {
    if (!shader) return;
    TraverseMaterial(root, [&](const std::shared_ptr<engine::Material>& m) { m->SetShader(shader); });
}

void HierarchyUtility::TraverseSetShaderForSkinnedMesh(engine::Node* root, const std::shared_ptr<engine::Shader>& shader) {
    if (!shader) return;
    TraverseSharedMaterial(root, [&](const std::shared_ptr<engine::Material>& m) { m->SetShader(shader); });
}

void HierarchyUtility::TraverseVisibility(engine::Node* root, bool visible) {
    TraverseRenderer(root, [visible](engine::Renderer* r) { r->SetEnabled(visible); });
}

void HierarchyUtility::TraverseParent(engine::Node* node, const NodeAction& action) {
    constexpr int kMaxSteps = 10000;
    engine::Node* cur = node;
    // The limit ends a walk on a parent chain that loops. The null test comes before each action,
    // so the longest chain that returns normally has 9,999 nodes; with 10,000 the action has run
    // for every one when the throw comes.
    for (int i = 0; i < kMaxSteps; ++i) {
        if (!cur) return;
        action(cur);
        cur = cur->parent();
    }
    throw std::runtime_error("{E5D6003F-6F13-442C-89F1-2044761F08A6}");
}

int HierarchyUtility::RenameAll(engine::Node* root, const std::string& oldName, const std::string& newName) {
    int count = 0;
    TraverseGameObject(root, [&](engine::Node* n) {
        if (n->name() == oldName) {
            n->SetName(newName);
            ++count;
        }
    });
    return count;
}

// Fills the members that Outer then reads while it runs, so a second Run on the same object must
// wait until the first walk is over. With a null host nothing is started and retcb is not called.
void HierarchyUtility::TraverseGameObjectAsync::Run(engine::Node* root, engine::Component* host,
                                                    std::function<void()> retcb) {
    m_rootList.clear();
    if (root) m_rootList.emplace_back(root);
    else
        for (engine::Node* r : ActiveTopLevel()) m_rootList.emplace_back(r);
    m_mono = engine::Ref<engine::Component>(host);
    m_retcb = std::move(retcb);
    auto self = weak_from_this().lock();
    // Without an owning shared_ptr the coroutine could not hold the object alive across frames.
    if (!self) throw std::logic_error("TraverseGameObjectAsync must be made with std::make_shared");
    if (host) host->StartRoutine(Outer(self));
}

engine::Routine HierarchyUtility::TraverseGameObjectAsync::Work(engine::Node*) { co_await engine::NextFrame{}; }

// `self` is passed by value so that the coroutine frame owns a share of the object. G::mono is
// looked up again for each root because it may go away between frames; in that case the walk ends
// without calling m_retcb.
engine::Routine HierarchyUtility::TraverseGameObjectAsync::Outer(std::shared_ptr<TraverseGameObjectAsync> self) {
    for (size_t i = 0; i < self->m_rootList.size(); ++i) {
        engine::Component* mono = G::mono.get();
        if (!mono) co_return;
        co_await mono->StartRoutine(NodeRoutine(self, self->m_rootList[i]));
    }
    if (self->m_retcb) self->m_retcb();
}

engine::Routine HierarchyUtility::TraverseGameObjectAsync::NodeRoutine(std::shared_ptr<TraverseGameObjectAsync> self,
                                                                       engine::Ref<engine::Node> node) {
    engine::Node* t = node.get();
    engine::Component* mono = G::mono.get();
    if (!t || !mono) co_return;
    // Work is virtual, so a derived class decides here how long each node takes; the children wait
    // until it has finished.
    co_await mono->StartRoutine(self->Work(t));
    // The reference is tested again before each child, since the node may have been destroyed
    // while Work or an earlier child was running.
    for (int i = 0; node && i < node->childCount(); ++i)
        co_await NodeRoutine(self, engine::Ref<engine::Node>(node->GetChild(i)));
}

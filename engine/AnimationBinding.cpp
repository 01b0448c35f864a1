/*
 * Turns the track paths of clips into indices in flat node and blend-shape tables, then blends
 * weighted samples through those indices. Binding fills a caller-held list of targets, which stays
 * usable while its generation matches, since the tables only grow until a clear. A pose then takes
 * three steps: BeginPose zeroes the weights, the Add calls accumulate sums and weights per
 * channel, and ApplyPose resolves each channel against its base and writes it. CaptureBase may run
 * between poses to fix the values that underweight channels lean on.
 */
#include "engine/AnimationBinding.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

// Before anything is collected or bound there is no root to compare, so a fresh binding holds for
// whatever root is passed. Names are not compared, so a renamed node goes unnoticed here.
bool AnimationBinding::StillHolds(const Node* root) const {
    if ((m_renderersCollected || !m_nodes.empty()) && m_root.get() != root) return false;
    for (const NodeEntry& e : m_nodes) {
        const Node* n = e.node.get();
        if (!n) return false;
        // The stored parent is only compared as an address and never dereferenced, so it may
        // outlive the node it pointed to.
        if (e.parent && n->parent() != e.parent) return false;
    }
    for (const BlendShapeEntry& e : m_blendShapes)
        if (!e.renderer) return false;
    for (const Ref<Renderer>& r : m_renderers)
        if (!r) return false;
    return true;
}

void AnimationBinding::Clear() {
    m_root = nullptr;
    // The targets live with the callers and cannot be emptied from here. Moving the generation on
    // makes their old indices mismatch, so Bind refills them before they are used on the emptied
    // tables.
    ++m_generation;
    m_nodes.clear();
    m_blendShapes.clear();
    m_renderers.clear();
    m_renderersCollected = false;
    m_pathIndex.clear();
    m_blendShapeIndex.clear();
}

void AnimationBinding::Attach(Node& root) {
    if (m_root.get() != &root) m_root = &root;
    if (!m_renderersCollected) CollectRenderers(root);
}

void AnimationBinding::Bind(Node& root, const AnimationClip& clip, ClipTargets& targets) {
    // A clip given more tracks after it was bound binds again rather than read past its targets.
    if (targets.generation == m_generation && targets.nodes.size() == clip.nodeTracks.size() &&
        targets.blendShapes.size() == clip.blendShapeTracks.size())
        return;
    Attach(root);
    // Each track pushes one entry, even -1, so position i in the targets always belongs to track i
    // of the clip.
    targets.nodes.clear();
    for (const NodeTrack& t : clip.nodeTracks) targets.nodes.push_back(NodeIndex(root, t.path));
    targets.blendShapes.clear();
    for (const BlendShapeTrack& t : clip.blendShapeTracks)
        targets.blendShapes.push_back(BlendShapeIndex(root, t.path, t.shapeIndex));
    targets.generation = m_generation;
}

// Resolves a path through its parent: "a/b" first resolves "a", which first resolves "", the root.
// Each node passed on the way gets its own entry, so StillHolds also notices when a node in the
// middle of a path moves. Such entries receive no samples unless a track names them, and are then
// left unwritten.
int AnimationBinding::NodeIndex(Node& root, const std::string& path) {
    if (auto it = m_pathIndex.find(path); it != m_pathIndex.end()) return it->second;
    Node* found = nullptr;
    Node* parent = nullptr;
    if (path.empty()) {
        found = &root;
    } else {
        const size_t slash = path.rfind('/');
        const int parentIndex = NodeIndex(root, slash == std::string::npos ? std::string() : path.substr(0, slash));
        // Entries are reached by index after the recursive call, because that call may grow the
        // table and move its entries.
        parent = parentIndex >= 0 ? m_nodes[static_cast<size_t>(parentIndex)].node.get() : nullptr;
        if (parent) found = parent->Find(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    int index = -1;
    if (found) {
        index = static_cast<int>(m_nodes.size());
        NodeEntry e;
        e.node = found;
        e.parent = parent;
        m_nodes.push_back(e);
    }
    m_pathIndex.emplace(path, index);
    return index;
}

int AnimationBinding::BlendShapeIndex(Node& root, const std::string& path, int shape) {
    if (shape < 0 || shape >= SkinnedMeshRenderer::kMaxBlendShapes) return -1;
    const int nodeIndex = NodeIndex(root, path);
    if (nodeIndex < 0) return -1;
    // Clips that drive the same shape on the same node share one entry, so their samples blend
    // instead of overwriting each other.
    const auto key = std::make_pair(nodeIndex, shape);
    if (auto it = m_blendShapeIndex.find(key); it != m_blendShapeIndex.end()) return it->second;
    auto* renderer = m_nodes[static_cast<size_t>(nodeIndex)].node->GetComponent<SkinnedMeshRenderer>();
    int index = -1;
    if (renderer) {
        index = static_cast<int>(m_blendShapes.size());
        BlendShapeEntry e;
        e.renderer = renderer;
        e.shape = shape;
        m_blendShapes.push_back(e);
    }
    // A node without a skinned mesh is remembered as -1, so one added to it later is found only
    // after Clear.
    m_blendShapeIndex.emplace(key, index);
    return index;
}

void AnimationBinding::CollectRenderers(Node& root) {
    m_renderers.clear();
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true)) m_renderers.emplace_back(r);
    m_renderersCollected = true;
}

bool AnimationBinding::AnyRendererShown() const {
    if (m_renderers.empty()) return true;
    for (const Ref<Renderer>& r : m_renderers)
        if (r && r->isActiveAndEnabled()) return true;
    return false;
}

// Only the weights are reset; the first Add call on a channel sees weight 0 and restarts its sum,
// so old sums are never read.
void AnimationBinding::BeginPose() {
    for (NodeEntry& e : m_nodes) e.translationWeight = e.rotationWeight = e.scaleWeight = 0.0f;
    for (BlendShapeEntry& e : m_blendShapes) e.weight = 0.0f;
}

// The target must be a real index: callers have to leave out tracks bound to -1, as the index is
// not checked here or in the other Add calls.
void AnimationBinding::AddTranslation(int target, const Vec3& v, float weight) {
    NodeEntry& e = m_nodes[static_cast<size_t>(target)];
    if (e.translationWeight == 0.0f) e.translationSum = Vec3(0.0f);
    e.translationSum += v * weight;
    e.translationWeight += weight;
}

void AnimationBinding::AddRotation(int target, const Quat& q, float weight) {
    NodeEntry& e = m_nodes[static_cast<size_t>(target)];
    if (e.rotationWeight == 0.0f) {
        // The first sample sets the side that later ones are turned towards.
        e.rotationSum = q * weight;
    } else {
        // q and -q are one rotation: add the one on the side of the sum so they do not cancel
        e.rotationSum += (glm::dot(e.rotationSum, q) < 0.0f ? -q : q) * weight;
    }
    e.rotationWeight += weight;
}

void AnimationBinding::AddScale(int target, const Vec3& v, float weight) {
    NodeEntry& e = m_nodes[static_cast<size_t>(target)];
    if (e.scaleWeight == 0.0f) e.scaleSum = Vec3(0.0f);
    e.scaleSum += v * weight;
    e.scaleWeight += weight;
}

void AnimationBinding::AddBlendShape(int target, float value, float weight) {
    BlendShapeEntry& e = m_blendShapes[static_cast<size_t>(target)];
    if (e.weight == 0.0f) e.sum = 0.0f;
    e.sum += value * weight;
    e.weight += weight;
}

void AnimationBinding::ApplyPose() {
    for (NodeEntry& e : m_nodes)
        if (e.node) ApplyNode(e);
    for (BlendShapeEntry& e : m_blendShapes)
        if (e.renderer && e.weight > 0.0f) ApplyBlendShape(e);
}

void AnimationBinding::ApplyNode(NodeEntry& e) {
    Node& n = *e.node;
    if (e.translationWeight > 0.0f) {
        Vec3 sum = e.translationSum;
        float w = e.translationWeight;
        // Below full weight the base fills the gap: x = 4 at weight 0.25 over a base of 0 gives 1
        // + 0 * 0.75 = 1. Above it the sum is averaged: 2 and 4 at weight 1 each give 6 / 2 = 3.
        // Without a captured base the node's current value stands in, which already contains the
        // previous pose.
        if (w < 1.0f) {
            sum += (e.hasBase ? e.baseTranslation : n.localPosition()) * (1.0f - w);
            w = 1.0f;
        }
        n.SetLocalPosition(sum / w);
    }
    if (e.rotationWeight > 0.0f) {
        Quat sum = e.rotationSum;
        if (e.rotationWeight < 1.0f) {
            const Quat base = e.hasBase ? e.baseRotation : n.localRotation();
            sum += (glm::dot(sum, base) < 0.0f ? -base : base) * (1.0f - e.rotationWeight);
        }
        const float len = glm::length(sum);
        // Normalizing replaces the division by weight used for the other channels. A sum that
        // cancelled to almost nothing or is not finite has no usable direction, so the node keeps
        // its rotation.
        if (len > 1e-6f && std::isfinite(len)) n.SetLocalRotation(sum / len);
    }
    if (e.scaleWeight > 0.0f) {
        Vec3 sum = e.scaleSum;
        float w = e.scaleWeight;
        if (w < 1.0f) {
            sum += (e.hasBase ? e.baseScale : n.localScale()) * (1.0f - w);
            w = 1.0f;
        }
        n.SetLocalScale(sum / w);
    }
}

// The same fill as for nodes: a value of 80 at weight 0.25 over a base of 40 gives 20 + 30 = 50.
void AnimationBinding::ApplyBlendShape(BlendShapeEntry& e) {
    float sum = e.sum;
    float w = e.weight;
    if (w < 1.0f) {
        sum += (e.hasBase ? e.base : e.renderer->GetBlendShapeWeight(e.shape)) * (1.0f - w);
        w = 1.0f;
    }
    e.renderer->SetBlendShapeWeight(e.shape, sum / w);
}

// Entries bound after this call have no base until the next capture. A fixed base makes equal
// weights give equal results however many frames have been applied.
void AnimationBinding::CaptureBase() {
    for (NodeEntry& e : m_nodes) {
        const Node* n = e.node.get();
        if (!n) continue;
        e.baseTranslation = n->localPosition();
        e.baseRotation = n->localRotation();
        e.baseScale = n->localScale();
        e.hasBase = true;
    }
    for (BlendShapeEntry& e : m_blendShapes) {
        if (!e.renderer) continue;
        e.base = e.renderer->GetBlendShapeWeight(e.shape);
        e.hasBase = true;
    }
}

}  // namespace engine

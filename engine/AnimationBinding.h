#pragma once
// The nodes and blend shapes an animation player's clips drive, found once by path under the
// player's node, and the pose blended onto them. Each frame the player adds weighted samples
// and applies the sum: node local transforms and blend-shape weights. A channel whose weights
// add up to less than 1 takes the rest from the base pose (what the nodes showed when the last
// cross-fade began), so a fade moves linearly in time from what was on screen. Nothing here
// allocates or compares names after binding.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Object.h"

namespace engine {

class Node;
class Renderer;
class SkinnedMeshRenderer;

class AnimationBinding {
public:
    // Where the tracks of one clip land: an index per track, -1 where the path names nothing.
    struct ClipTargets {
        std::vector<int> nodes;        // per node track
        std::vector<int> blendShapes;  // per blend-shape track
        unsigned generation = 0;       // 0: never bound
    };

    // Whether the binding still describes the hierarchy under the root: every bound node alive
    // under the parent it was found under, every bound renderer alive, and the same root.
    bool StillHolds(const Node* root) const;
    // Forgets every binding; clips bind again on their next use.
    void Clear();
    // Takes the root the clips bind under, and the renderers below it that tell whether the
    // model is shown (once per binding).
    void Attach(Node& root);
    // Binds the clip's tracks under the root unless they are bound in this generation (and the
    // clip has as many tracks as when it was bound).
    void Bind(Node& root, const AnimationClip& clip, ClipTargets& targets);

    // Whether the model can be seen: a renderer under the root is active and enabled, or the
    // model has no renderer to judge by.
    bool AnyRendererShown() const;

    void BeginPose();
    void AddTranslation(int target, const Vec3& v, float weight);
    void AddRotation(int target, const Quat& q, float weight);
    void AddScale(int target, const Vec3& v, float weight);
    void AddBlendShape(int target, float value, float weight);
    // Writes every channel that received a sample.
    void ApplyPose();
    // Takes what every bound node and blend shape shows now as the base pose.
    void CaptureBase();

    int boundNodeCount() const { return static_cast<int>(m_nodes.size()); }

private:
    struct NodeEntry {
        Ref<Node> node;
        const Node* parent = nullptr;  // null for the root, whose own parent does not matter
        Vec3 translationSum{0.0f};
        Quat rotationSum{0.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scaleSum{0.0f};
        float translationWeight = 0.0f;
        float rotationWeight = 0.0f;
        float scaleWeight = 0.0f;
        bool hasBase = false;
        Vec3 baseTranslation{0.0f};
        Quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 baseScale{1.0f};
    };
    struct BlendShapeEntry {
        Ref<SkinnedMeshRenderer> renderer;
        int shape = 0;
        float sum = 0.0f;
        float weight = 0.0f;
        bool hasBase = false;
        float base = 0.0f;
    };

    int NodeIndex(Node& root, const std::string& path);
    int BlendShapeIndex(Node& root, const std::string& path, int shape);
    void CollectRenderers(Node& root);
    void ApplyNode(NodeEntry& e);
    void ApplyBlendShape(BlendShapeEntry& e);

    Ref<Node> m_root;
    unsigned m_generation = 1;
    std::vector<NodeEntry> m_nodes;
    std::vector<BlendShapeEntry> m_blendShapes;
    std::vector<Ref<Renderer>> m_renderers;
    bool m_renderersCollected = false;
    // Bind-time lookups; a path that names nothing is kept too, so it is not searched again.
    std::map<std::string, int> m_pathIndex;
    std::map<std::pair<int, int>, int> m_blendShapeIndex;
};

}  // namespace engine

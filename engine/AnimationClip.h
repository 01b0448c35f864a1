#pragma once
// An animation clip as data: keyed tracks that move nodes (by their path under the animated
// root) and blend-shape weights of skinned meshes. The player (engine/Animation) samples clips
// into poses; the asset packages read clips into this form. Times are seconds from the clip's
// start; keys of a track are sorted by time.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// What a clip does past its end: stop there (and the player stops), start again, or hold the
// last pose while it keeps playing.
enum class AnimationWrapMode { Once, Loop, Clamp };

// How a track moves between two keys: linearly (slerp for rotations) or holding the earlier key.
enum class KeyInterpolation { Linear, Step };

struct Vec3Key {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct QuatKey {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

// The local translation, rotation and scale of one node. `path` names the node under the
// animated root: node names joined by "/", the root's own children first ("" is the root).
struct NodeTrack {
    std::string path;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Vec3Key> translation;  // empty: the node keeps its own
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

// The weight (0..100) of one blend shape, by index, of the skinned mesh on the node at `path`.
struct BlendShapeTrack {
    std::string path;
    int shapeIndex = 0;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<FloatKey> weights;
};

class AnimationClip : public Object {
public:
    std::string name;
    // Seconds of one pass; the player treats anything below a millisecond as a millisecond.
    float length = 0.0f;
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    std::vector<NodeTrack> nodeTracks;
    std::vector<BlendShapeTrack> blendShapeTracks;

    std::string ToString() const override { return name + " (AnimationClip)"; }
};

}  // namespace engine

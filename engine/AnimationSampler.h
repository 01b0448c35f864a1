#pragma once
// Reads one keyed track of an animation clip at a time in seconds. Before the first key a track
// holds the first key's value and after the last key the last one's; between two keys it moves
// linearly (rotations by slerp, the shorter way round) or holds the earlier key. An empty track
// gives the fallback. No allocation: the keys are searched in place.
#include <vector>

#include "engine/AnimationClip.h"

namespace engine {

class AnimationSampler {
public:
    static Vec3 Sample(const std::vector<Vec3Key>& keys, KeyInterpolation mode, float time, const Vec3& fallback);
    static Quat Sample(const std::vector<QuatKey>& keys, KeyInterpolation mode, float time, const Quat& fallback);
    static float Sample(const std::vector<FloatKey>& keys, KeyInterpolation mode, float time, float fallback);

    // The spherical blend of two rotations along the shorter arc, a in [0, 1].
    static Quat ShortestSlerp(const Quat& from, Quat to, float a);
};

}  // namespace engine

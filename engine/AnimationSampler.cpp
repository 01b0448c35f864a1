#include "engine/AnimationSampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The pair of keys around `time` and how far between them it lies; `first == second` when the
// time is outside the keys or the track holds one key.
struct KeySpan {
    size_t first = 0;
    size_t second = 0;
    float fraction = 0.0f;
};

template <class Key>
KeySpan FindSpan(const std::vector<Key>& keys, KeyInterpolation mode, float time) {
    KeySpan span;
    if (keys.size() < 2 || !(time > keys.front().time)) return span;
    if (time >= keys.back().time) {
        span.first = span.second = keys.size() - 1;
        return span;
    }
    // The first key later than the time; the one before it is at or before the time.
    auto later = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    span.second = static_cast<size_t>(later - keys.begin());
    span.first = span.second - 1;
    if (mode == KeyInterpolation::Step) {
        span.second = span.first;
        return span;
    }
    const float gap = keys[span.second].time - keys[span.first].time;
    span.fraction = gap > 0.0f ? std::clamp((time - keys[span.first].time) / gap, 0.0f, 1.0f) : 1.0f;
    return span;
}

}  // namespace

Vec3 AnimationSampler::Sample(const std::vector<Vec3Key>& keys, KeyInterpolation mode, float time, const Vec3& fallback) {
    if (keys.empty()) return fallback;
    const KeySpan s = FindSpan(keys, mode, time);
    if (s.first == s.second) return keys[s.first].value;
    return keys[s.first].value + (keys[s.second].value - keys[s.first].value) * s.fraction;
}

Quat AnimationSampler::Sample(const std::vector<QuatKey>& keys, KeyInterpolation mode, float time, const Quat& fallback) {
    if (keys.empty()) return fallback;
    const KeySpan s = FindSpan(keys, mode, time);
    if (s.first == s.second) return keys[s.first].value;
    return ShortestSlerp(keys[s.first].value, keys[s.second].value, s.fraction);
}

float AnimationSampler::Sample(const std::vector<FloatKey>& keys, KeyInterpolation mode, float time, float fallback) {
    if (keys.empty()) return fallback;
    const KeySpan s = FindSpan(keys, mode, time);
    if (s.first == s.second) return keys[s.first].value;
    return keys[s.first].value + (keys[s.second].value - keys[s.first].value) * s.fraction;
}

Quat AnimationSampler::ShortestSlerp(const Quat& from, Quat to, float a) {
    float cosAngle = glm::dot(from, to);
    if (cosAngle < 0.0f) {  // q and -q are one rotation: take the one on the near side
        to = -to;
        cosAngle = -cosAngle;
    }
    if (cosAngle > 0.9995f) return glm::normalize(from + (to - from) * a);  // nearly equal: lerp is exact enough
    const float angle = std::acos(std::min(cosAngle, 1.0f));
    const float sinAngle = std::sin(angle);
    return (from * std::sin((1.0f - a) * angle) + to * std::sin(a * angle)) / sinAngle;
}

}  // namespace engine

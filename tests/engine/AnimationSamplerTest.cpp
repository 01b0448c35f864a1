// Reading keyed tracks: linear and stepped keys, the ends of a track, rotations along the
// shorter arc, and tracks without keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/AnimationSampler.h"
#include "tests/engine/RotationKit.h"

namespace {

using engine::AnimationSampler;
using engine::KeyInterpolation;
using engine::Quat;
using engine::Vec3;

// The spans differ, 1 s and then 2 s, so a fraction not divided by the span's length shows up: at
// 2.0 it is (2 - 1) / (3 - 1) = 0.5, which puts y at 2.
const std::vector<engine::Vec3Key> kMoves = {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(2.0f, 0.0f, 0.0f)}, {3.0f, Vec3(2.0f, 4.0f, 0.0f)}};

struct Vec3Case {
    std::string what;
    KeyInterpolation mode;
    float time;
    Vec3 expected;
};

}  // namespace

TEST(AnimationSampler, Vec3KeysMoveLinearlyOrHoldTheEarlierKey) {
    // Comparisons with NaN come out false, so a search by time cannot place it between keys. The
    // expected result is the first key's value, not the fallback.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vec3Case> cases = {
        {"before the first key", KeyInterpolation::Linear, -1.0f, Vec3(0.0f)},
        {"on the first key", KeyInterpolation::Linear, 0.0f, Vec3(0.0f)},
        {"a quarter into the first span", KeyInterpolation::Linear, 0.25f, Vec3(0.5f, 0.0f, 0.0f)},
        {"on a middle key", KeyInterpolation::Linear, 1.0f, Vec3(2.0f, 0.0f, 0.0f)},
        {"halfway through the second span", KeyInterpolation::Linear, 2.0f, Vec3(2.0f, 2.0f, 0.0f)},
        {"past the last key", KeyInterpolation::Linear, 9.0f, Vec3(2.0f, 4.0f, 0.0f)},
        {"a time that is no number", KeyInterpolation::Linear, nan, Vec3(0.0f)},
        {"stepped, just before a key", KeyInterpolation::Step, 0.99f, Vec3(0.0f)},
        {"stepped, on a key", KeyInterpolation::Step, 1.0f, Vec3(2.0f, 0.0f, 0.0f)},
        {"stepped, between later keys", KeyInterpolation::Step, 2.9f, Vec3(2.0f, 0.0f, 0.0f)},
        {"stepped, past the last key", KeyInterpolation::Step, 5.0f, Vec3(2.0f, 4.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        // The fallback of 9 matches no key, so a call that returned it in place of a key's value
        // would fail.
        const Vec3 got = AnimationSampler::Sample(kMoves, c.mode, c.time, Vec3(9.0f));
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.what;
    }
}

TEST(AnimationSampler, RotationsSlerpAlongTheShorterArc) {
    struct Case {
        std::string what;
        Quat from, to;
        float time;  // keys at 0 and 1
        Quat expected;
    };
    // The 120 degree case tells slerp from a normalised lerp, which would give about 27.8 degrees
    // at a quarter instead of 30. In the last two cases the dot product of the two quaternions is
    // negative, so one sign has to be flipped before blending, or the turn takes the long way
    // round.
    const std::vector<Case> cases = {
        {"start", AboutY(0.0f), AboutY(90.0f), 0.0f, AboutY(0.0f)},
        {"halfway", AboutY(0.0f), AboutY(90.0f), 0.5f, AboutY(45.0f)},
        {"a quarter: constant angular speed", AboutY(0.0f), AboutY(120.0f), 0.25f, AboutY(30.0f)},
        {"end", AboutY(0.0f), AboutY(90.0f), 1.0f, AboutY(90.0f)},
        {"across 180 degrees, not back through 0", AboutY(170.0f), AboutY(-170.0f), 0.5f, AboutY(180.0f)},
        {"the second key stored with the other sign", AboutY(10.0f), -AboutY(50.0f), 0.5f, AboutY(30.0f)},
    };
    for (const auto& c : cases) {
        const std::vector<engine::QuatKey> keys = {{0.0f, c.from}, {1.0f, c.to}};
        const Quat got = AnimationSampler::Sample(keys, KeyInterpolation::Linear, c.time, engine::IdentityQuat());
        // Blending can shorten a quaternion, so the length is checked apart from the angle.
        EXPECT_NEAR(glm::length(got), 1.0f, 1e-5f) << c.what;
        EXPECT_LT(AngleBetween(got, c.expected), 0.05f) << c.what;
    }
    // At 0.9 a linear blend would stand at 81 degrees; a stepped track still holds 0.
    const std::vector<engine::QuatKey> stepped = {{0.0f, AboutY(0.0f)}, {1.0f, AboutY(90.0f)}};
    EXPECT_LT(AngleBetween(AnimationSampler::Sample(stepped, KeyInterpolation::Step, 0.9f, engine::IdentityQuat()), AboutY(0.0f)), 0.05f);
}

TEST(AnimationSampler, TracksWithoutKeysOrWithOneKeyOrKeysAtOneTime) {
    // One call for each key type: with no keys the caller's fallback comes back unchanged. The
    // values differ from zero and identity, so a default result would not pass.
    EXPECT_EQ(AnimationSampler::Sample(std::vector<engine::Vec3Key>{}, KeyInterpolation::Linear, 0.5f, Vec3(7.0f)), Vec3(7.0f));
    EXPECT_FLOAT_EQ(AnimationSampler::Sample(std::vector<engine::FloatKey>{}, KeyInterpolation::Linear, 0.5f, 3.0f), 3.0f);
    EXPECT_EQ(AnimationSampler::Sample(std::vector<engine::QuatKey>{}, KeyInterpolation::Linear, 0.5f, AboutY(20.0f)), AboutY(20.0f));

    const std::vector<engine::FloatKey> one = {{0.5f, 40.0f}};
    // With a single key there is no span to measure, so its value holds before, on and after its
    // time.
    for (float t : {-1.0f, 0.5f, 3.0f}) EXPECT_FLOAT_EQ(AnimationSampler::Sample(one, KeyInterpolation::Linear, t, 0.0f), 40.0f) << t;

    // Two keys at one time (a jump): before it the first, from it on the second, never a division by zero.
    const std::vector<engine::FloatKey> jump = {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 90.0f}, {2.0f, 100.0f}};
    EXPECT_FLOAT_EQ(AnimationSampler::Sample(jump, KeyInterpolation::Linear, 0.5f, 0.0f), 5.0f);
    const float atJump = AnimationSampler::Sample(jump, KeyInterpolation::Linear, 1.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(atJump));
    EXPECT_FLOAT_EQ(atJump, 90.0f);
    // The search has to pick the span from the second key at 1 to the key at 2: 90 + 0.5 * 10 =
    // 95.
    EXPECT_FLOAT_EQ(AnimationSampler::Sample(jump, KeyInterpolation::Linear, 1.5f, 0.0f), 95.0f);
}

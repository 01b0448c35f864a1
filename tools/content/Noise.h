#pragma once
// Smooth value noise for procedural pictures: the same seed and point give the same value on
// every machine.
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace content {

inline float Hash3(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du ^ static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Value noise in 0..1 at a point (trilinear between lattice values, smoothed).
inline float Noise3(const engine::Vec3& p, std::uint32_t seed) {
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)), z = static_cast<int>(std::floor(p.z));
    const engine::Vec3 f = p - engine::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    const engine::Vec3 s = f * f * (3.0f - 2.0f * f);
    float v[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) v[i][j][k] = Hash3(x + i, y + j, z + k, seed);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = lerp(v[0][0][0], v[1][0][0], s.x), x10 = lerp(v[0][1][0], v[1][1][0], s.x);
    const float x01 = lerp(v[0][0][1], v[1][0][1], s.x), x11 = lerp(v[0][1][1], v[1][1][1], s.x);
    return lerp(lerp(x00, x10, s.y), lerp(x01, x11, s.y), s.z);
}

// Two octaves, for patches with ragged edges.
inline float Fbm3(const engine::Vec3& p, std::uint32_t seed) {
    return 0.7f * Noise3(p, seed) + 0.3f * Noise3(p * 2.7f, seed + 17u);
}

}  // namespace content

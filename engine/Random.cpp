/*
 * Draws uniform numbers from one generator, seeded by the system's random device at construction.
 */
#include "engine/Random.h"

namespace engine {

Random::Random() : m_gen(std::random_device{}()) {}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // The distribution includes both ends, hence high - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<long long> d(low, static_cast<long long>(high) - 1);
    return static_cast<int>(d(m_gen));
}

float Random::Range(float low, float high) {
    if (high <= low) return low;
    std::uniform_real_distribution<float> d(low, high);
    return d(m_gen);
}

} // namespace engine

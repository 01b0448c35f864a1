#pragma once
// The one shared random generator; seedable so runs and tests repeat.
#include <random>

namespace engine {

class Random {
public:
    Random();
    void Seed(unsigned seed) { m_gen.seed(seed); }
    // An integer from [low, high); low when low equals high (and when high is below low).
    int Range(int low, int high);
    // A float from [low, high] inclusive.
    float Range(float low, float high);
    // A float from [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    std::mt19937& generator() { return m_gen; }

private:
    std::mt19937 m_gen;
};

} // namespace engine

/*
 * Keeps a ring indexed by the running total: once 32 are stored, Add overwrites the oldest, and
 * Recent unrolls the ring for Describe.
 */
#include "framework/TransitionRecord.h"

#include "engine/Engine.h"

void TransitionRecord::Add(const char* from, const char* to) {
    long long frame = engine::Engine::HasCurrent() ? engine::Engine::Current().currentFrame() : -1;
    m_ring[m_count % kSize] = {from ? from : "", to ? to : "", frame};
    ++m_count;
}

std::vector<Transition> TransitionRecord::Recent() const {
    std::vector<Transition> out;
    std::size_t kept = m_count < kSize ? m_count : kSize;
    out.reserve(kept);
    // After 40 additions i runs from 8 to 39, reading slots 8 to 31 and then 0 to 7.
    for (std::size_t i = m_count - kept; i < m_count; ++i) out.push_back(m_ring[i % kSize]);
    return out;
}

std::string TransitionRecord::Describe() const {
    std::string out;
    for (const Transition& t : Recent()) {
        out += "frame " + std::to_string(t.frame) + ": " + (*t.from ? t.from : "(none)") + " -> " + t.to + "\n";
    }
    return out;
}

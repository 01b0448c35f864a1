#pragma once
// The last transitions of one state machine (from, to, frame), oldest first: a failing flow test
// prints them, so that states chained within one frame, which per-frame sampling never sees,
// show in its message.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct Transition {
    const char* from = "";
    const char* to = "";
    long long frame = -1;  // -1: no engine was running
};

class TransitionRecord {
public:
    static constexpr std::size_t kSize = 32;

    // Names are the states' own (string literals of ST), so they outlive the record.
    void Add(const char* from, const char* to);
    // The kept transitions, oldest first.
    std::vector<Transition> Recent() const;
    // One line per kept transition: "frame 12: S_A -> S_B".
    std::string Describe() const;
    void Clear() { m_count = 0; }

private:
    std::array<Transition, kSize> m_ring{};
    std::size_t m_count = 0;  // every transition added; the ring keeps the last kSize
};

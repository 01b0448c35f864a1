#pragma once
// The flags that a full-screen advertisement's wrapper shares with the service's callbacks, which
// may come on another thread. One atomic word holds the flags and the number of the load they
// belong to (its generation): a callback sets its flag only while its load is still the current
// one, in one compare-and-swap, so the answer or the events of an older load are dropped even
// when a new load starts at the same moment. No lock.
#include <atomic>
#include <cstdint>
#include <optional>

class AdFlagCells {
public:
    enum Flag : std::uint64_t {
        loaded = 1u << 0,        // the load delivered an advertisement
        failedToLoad = 1u << 1,  // the load failed, or the advertisement failed to open
        opened = 1u << 2,        // its full-screen content opened
        closed = 1u << 3,        // its full-screen content closed, or it reported a payment
        impression = 1u << 4,    // it recorded an impression
        rewarded = 1u << 5,      // a rewarded advertisement paid its reward
    };

    // Main thread: a new load. Its number; the load flags and the status are cleared.
    std::uint64_t BeginLoad();
    // Main thread: clears the given flags of the current load.
    void Clear(std::uint64_t flags);
    // Any thread: sets the flags (and the status when given) for the load `generation`; false,
    // with nothing changed, when a newer load has begun.
    bool Set(std::uint64_t generation, std::uint64_t flags, std::optional<bool> status = std::nullopt);

    bool Has(Flag f) const { return (m_word.load() & f) != 0; }
    // The outcome of the current load: none while it runs, true with an advertisement.
    std::optional<bool> Status() const;
    std::uint64_t Generation() const { return m_word.load() >> kGenerationShift; }
    bool IsCurrent(std::uint64_t generation) const { return Generation() == generation; }
    // Back to the state of a new program (between tests).
    void Reset() { m_word.store(0); }

private:
    static constexpr unsigned kGenerationShift = 8;
    static constexpr std::uint64_t kStatusSet = 1u << 6;
    static constexpr std::uint64_t kStatusTrue = 1u << 7;
    static constexpr std::uint64_t kLoadBits = loaded | failedToLoad | kStatusSet | kStatusTrue;

    std::atomic<std::uint64_t> m_word{0};
};

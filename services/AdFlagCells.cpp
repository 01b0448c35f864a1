/*
 * Updates the shared flag word without a lock. BeginLoad and Set recompute the new word from the
 * latest value until their swap succeeds, so a concurrent change is not lost; Clear takes no
 * generation and removes bits from whichever load is current.
 */
#include "services/AdFlagCells.h"

std::uint64_t AdFlagCells::BeginLoad() {
    std::uint64_t word = m_word.load();
    std::uint64_t next = 0;
    do {
        const std::uint64_t generation = (word >> kGenerationShift) + 1;
        // Only bits 0, 1, 6 and 7 go and the show flags stay: 0x1C5 (load 1, loaded, opened,
        // status true) becomes 0x204.
        next = (generation << kGenerationShift) | (word & ~kLoadBits & ((1u << kGenerationShift) - 1));
    } while (!m_word.compare_exchange_weak(word, next));
    return next >> kGenerationShift;
}

void AdFlagCells::Clear(std::uint64_t flags) { m_word.fetch_and(~flags); }

bool AdFlagCells::Set(std::uint64_t generation, std::uint64_t flags, std::optional<bool> status) {
    std::uint64_t add = flags;
    if (status) add |= kStatusSet | (*status ? kStatusTrue : 0);
    std::uint64_t word = m_word.load();
    std::uint64_t next = 0;
    do {
        if ((word >> kGenerationShift) != generation) return false;
        next = word | add;
        if (status && !*status) next &= ~kStatusTrue;
    } while (!m_word.compare_exchange_weak(word, next));
    return true;
}

std::optional<bool> AdFlagCells::Status() const {
    const std::uint64_t word = m_word.load();
    if (!(word & kStatusSet)) return std::nullopt;
    return (word & kStatusTrue) != 0;
}

#include "util/Rijndael256Ni.h"

#include <immintrin.h>

#include <array>
#include <cstdint>

#define HAMSTER_AES_TARGET __attribute__((target("aes,sse4.1,ssse3")))

namespace {

// Masks for one round's byte move. Byte q of a half is row q % 4 of column q / 4. The blend picks,
// per byte position, whether the lower half's new value comes from the lower or the upper half
// (the upper half takes the other one: the move is the same with the halves swapped); the shuffle
// then places the bytes for the instruction's row shift.
struct Move {
    alignas(16) std::array<uint8_t, 16> blend{};
    alignas(16) std::array<uint8_t, 16> shuffle{};
};

constexpr std::array<int, 4> kShift = {0, 1, 3, 4};

// Encryption: the instruction takes row r of column m from column m + r of its half, Rijndael-256
// from column m + shift[r] of the whole state; decryption runs both the other way.
constexpr Move MakeMove(bool inverse) {
    Move move;
    for (int r = 0; r < 4; ++r) {
        for (int m = 0; m < 4; ++m) {
            const int after = inverse ? (m + r) % 4 : (m - r + 4) % 4;
            const int source = inverse ? (after - kShift[static_cast<size_t>(r)] + 8) % 8
                                       : (after + kShift[static_cast<size_t>(r)]) % 8;
            const int q = 4 * (source % 4) + r;
            move.shuffle[static_cast<size_t>(4 * m + r)] = static_cast<uint8_t>(q);
            move.blend[static_cast<size_t>(q)] = source >= 4 ? 0x80 : 0x00;
        }
    }
    return move;
}

constexpr bool IsPermutation(const std::array<uint8_t, 16>& shuffle) {
    std::array<bool, 16> seen{};
    for (uint8_t q : shuffle) {
        if (q >= 16 || seen[q]) return false;
        seen[q] = true;
    }
    return true;
}

constexpr Move kForward = MakeMove(false);
constexpr Move kInverse = MakeMove(true);
static_assert(IsPermutation(kForward.shuffle) && IsPermutation(kInverse.shuffle));

struct State {
    __m128i lo;
    __m128i hi;
};

HAMSTER_AES_TARGET inline State Load(const unsigned char* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
}

HAMSTER_AES_TARGET inline void Store(const State& s, unsigned char* p) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s.lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), s.hi);
}

HAMSTER_AES_TARGET inline State Xor(const State& a, const State& b) {
    return {_mm_xor_si128(a.lo, b.lo), _mm_xor_si128(a.hi, b.hi)};
}

// Round keys held in registers for a whole run of blocks.
struct Schedule {
    State key[Rijndael256Ni::kRounds + 1];
};

HAMSTER_AES_TARGET inline Schedule LoadSchedule(const unsigned char* roundKeys) {
    Schedule s;
    for (int r = 0; r <= Rijndael256Ni::kRounds; ++r) s.key[r] = Load(roundKeys + Rijndael256Ni::kBlockSize * r);
    return s;
}

struct Masks {
    __m128i blend;
    __m128i shuffle;
};

HAMSTER_AES_TARGET inline Masks LoadMasks(const Move& move) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(move.blend.data())),
            _mm_load_si128(reinterpret_cast<const __m128i*>(move.shuffle.data()))};
}

HAMSTER_AES_TARGET inline State Shift(const State& s, const Masks& m) {
    return {_mm_shuffle_epi8(_mm_blendv_epi8(s.lo, s.hi, m.blend), m.shuffle),
            _mm_shuffle_epi8(_mm_blendv_epi8(s.hi, s.lo, m.blend), m.shuffle)};
}

HAMSTER_AES_TARGET inline State Encrypt(State s, const Schedule& k, const Masks& m) {
    s = Xor(s, k.key[0]);
    for (int r = 1; r < Rijndael256Ni::kRounds; ++r) {
        s = Shift(s, m);
        s = {_mm_aesenc_si128(s.lo, k.key[r].lo), _mm_aesenc_si128(s.hi, k.key[r].hi)};
    }
    s = Shift(s, m);
    constexpr int last = Rijndael256Ni::kRounds;
    return {_mm_aesenclast_si128(s.lo, k.key[last].lo), _mm_aesenclast_si128(s.hi, k.key[last].hi)};
}

HAMSTER_AES_TARGET inline State Decrypt(State s, const Schedule& k, const Masks& m) {
    s = Xor(s, k.key[0]);
    for (int r = 1; r < Rijndael256Ni::kRounds; ++r) {
        s = Shift(s, m);
        s = {_mm_aesdec_si128(s.lo, k.key[r].lo), _mm_aesdec_si128(s.hi, k.key[r].hi)};
    }
    s = Shift(s, m);
    constexpr int last = Rijndael256Ni::kRounds;
    return {_mm_aesdeclast_si128(s.lo, k.key[last].lo), _mm_aesdeclast_si128(s.hi, k.key[last].hi)};
}

// Decryption has no chain between blocks, so this many run interleaved to fill the AES unit.
constexpr size_t kLanes = 4;

HAMSTER_AES_TARGET inline void DecryptLanes(State (&s)[kLanes], const Schedule& k, const Masks& m) {
    for (auto& lane : s) lane = Xor(lane, k.key[0]);
    for (int r = 1; r < Rijndael256Ni::kRounds; ++r) {
        for (auto& lane : s) {
            lane = Shift(lane, m);
            lane = {_mm_aesdec_si128(lane.lo, k.key[r].lo), _mm_aesdec_si128(lane.hi, k.key[r].hi)};
        }
    }
    constexpr int last = Rijndael256Ni::kRounds;
    for (auto& lane : s) {
        lane = Shift(lane, m);
        lane = {_mm_aesdeclast_si128(lane.lo, k.key[last].lo), _mm_aesdeclast_si128(lane.hi, k.key[last].hi)};
    }
}

HAMSTER_AES_TARGET void WipeSchedule(Schedule& k) {
    // The schedule copy sits on the stack; clear it so no key bytes outlive the call.
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(&k);
    for (size_t i = 0; i < sizeof(k); ++i) p[i] = 0;
}

}  // namespace

bool Rijndael256Ni::Available() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
}

HAMSTER_AES_TARGET void Rijndael256Ni::EncryptBlock(const unsigned char* roundKeys, const unsigned char* in,
                                                    unsigned char* out) {
    Schedule k = LoadSchedule(roundKeys);
    Store(Encrypt(Load(in), k, LoadMasks(kForward)), out);
    WipeSchedule(k);
}

HAMSTER_AES_TARGET void Rijndael256Ni::DecryptBlock(const unsigned char* roundKeys, const unsigned char* in,
                                                    unsigned char* out) {
    Schedule k = LoadSchedule(roundKeys);
    Store(Decrypt(Load(in), k, LoadMasks(kInverse)), out);
    WipeSchedule(k);
}

HAMSTER_AES_TARGET void Rijndael256Ni::EncryptCbc(const unsigned char* roundKeys, const unsigned char* iv,
                                                  const unsigned char* in, unsigned char* out, size_t blocks) {
    Schedule k = LoadSchedule(roundKeys);
    const Masks m = LoadMasks(kForward);
    State chain = Load(iv);
    for (size_t b = 0; b < blocks; ++b) {
        chain = Encrypt(Xor(chain, Load(in + kBlockSize * b)), k, m);
        Store(chain, out + kBlockSize * b);
    }
    WipeSchedule(k);
}

HAMSTER_AES_TARGET void Rijndael256Ni::DecryptCbc(const unsigned char* roundKeys, const unsigned char* iv,
                                                  const unsigned char* in, unsigned char* out, size_t blocks) {
    Schedule k = LoadSchedule(roundKeys);
    const Masks m = LoadMasks(kInverse);
    State previous = Load(iv);
    size_t b = 0;
    for (; b + kLanes <= blocks; b += kLanes) {
        // Every cipher block is read before any plain block is written: in and out may be one buffer.
        State cipher[kLanes], plain[kLanes];
        for (size_t i = 0; i < kLanes; ++i) cipher[i] = plain[i] = Load(in + kBlockSize * (b + i));
        DecryptLanes(plain, k, m);
        for (size_t i = 0; i < kLanes; ++i) {
            Store(Xor(plain[i], i == 0 ? previous : cipher[i - 1]), out + kBlockSize * (b + i));
        }
        previous = cipher[kLanes - 1];
    }
    for (; b < blocks; ++b) {
        const State cipher = Load(in + kBlockSize * b);
        Store(Xor(Decrypt(cipher, k, m), previous), out + kBlockSize * b);
        previous = cipher;
    }
    WipeSchedule(k);
}

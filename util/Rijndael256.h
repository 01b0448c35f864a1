#pragma once
// Rijndael with a 256-bit block (Nb = 8) and a 128-, 192- or 256-bit key: 14 rounds for every
// key length, ShiftRows offsets 1, 3 and 4. Not AES, whose block is always 128 bits, so no common
// library offers it. One key schedule per object; the rounds run on the processor's AES
// instructions where it has them (Rijndael256Ni), else on four 1 KiB tables each way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class Rijndael256 {
public:
    static constexpr size_t kBlockSize = 32;
    static constexpr int kRounds = 14;

    // How the rounds run. Instructions falls back to Tables on a processor without them; Tables
    // can be asked for to check one path against the other.
    enum class Path { Tables, Instructions };

    // The key must have 16, 24 or 32 bytes; any other length throws std::invalid_argument.
    explicit Rijndael256(std::span<const unsigned char> key, Path path = Path::Instructions);
    // The key schedule is overwritten, so no copy of the key lingers in freed memory.
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // The path this object uses.
    Path path() const { return m_path; }

    // One block; in and out may be the same buffer.
    void EncryptBlock(const unsigned char* in, unsigned char* out) const;
    void DecryptBlock(const unsigned char* in, unsigned char* out) const;

    // CBC over whole blocks. in and out have the same size, a multiple of 32 (else
    // std::invalid_argument), and are either the same buffer or do not overlap.
    void EncryptCbc(std::span<const unsigned char, kBlockSize> iv, std::span<const unsigned char> in,
                    std::span<unsigned char> out) const;
    void DecryptCbc(std::span<const unsigned char, kBlockSize> iv, std::span<const unsigned char> in,
                    std::span<unsigned char> out) const;

private:
    static constexpr size_t kWords = 8 * (kRounds + 1);

    static void CheckCbcSizes(size_t in, size_t out);
    static void ToBytes(const std::array<uint32_t, kWords>& words, std::array<unsigned char, 4 * kWords>& bytes);

    Path m_path;
    std::array<uint32_t, kWords> m_enc{};  // round keys in cipher order
    std::array<uint32_t, kWords> m_dec{};  // round keys of the equivalent inverse cipher
    // The same two schedules in state byte order, for the instruction path only.
    std::array<unsigned char, 4 * kWords> m_encBytes{};
    std::array<unsigned char, 4 * kWords> m_decBytes{};
};

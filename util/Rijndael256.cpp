/*
 * Runs Rijndael with 32-byte blocks, singly or in CBC chains. The lookup tables are worked out at
 * compile time from arithmetic in GF(2^8). The constructor settles the path and expands the key
 * into two schedules, one per direction, which the block and CBC methods then only read. On the
 * table path a block is eight 32-bit columns that pass through 14 rounds; on the instruction path
 * the same schedules, stored as bytes, go to Rijndael256Ni.
 */
#include "util/Rijndael256.h"

#include <openssl/crypto.h>

#include <cstring>
#include <stdexcept>

#include "util/Rijndael256Ni.h"

namespace {

using Table = std::array<uint32_t, 256>;
using ByteTable = std::array<uint8_t, 256>;

// Doubles x in GF(2^8): a bit shifted out at the top is folded back with 0x1B, so 0x57 gives 0xAE
// and 0x80 gives 0x1B.
constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00)); }

// Multiplies by shift and add, with XOR as the addition: Mul(0x57, 3) is 0x57 ^ 0xAE = 0xF9.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t p = 0;
    while (b != 0) {
        if (b & 1) p ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return p;
}

constexpr uint8_t Rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

// The S-box from its definition: the inverse in GF(2^8) (through powers of the generator 3),
// then the affine map.
constexpr ByteTable MakeSbox() {
    ByteTable exp{}, log{};
    uint8_t x = 1;
    // The powers of 3 pass through all 255 non-zero values once, so log is filled for each of
    // them. log[0] has no meaning and is not read below.
    for (int i = 0; i < 255; ++i) {
        exp[static_cast<size_t>(i)] = x;
        log[x] = static_cast<uint8_t>(i);
        x = Mul(x, 3);
    }
    ByteTable s{};
    for (int v = 0; v < 256; ++v) {
        // The inverse of 3^k is 3^(255 - k). The % 255 matters for v = 1, whose log is 0: exponent
        // 255 was never stored and has to wrap to 0. Zero has no inverse and counts as 0, which
        // makes its S-box entry 0x63.
        const uint8_t inv = v == 0 ? 0 : exp[static_cast<size_t>((255 - log[static_cast<size_t>(v)]) % 255)];
        s[static_cast<size_t>(v)] =
            static_cast<uint8_t>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^ Rotl8(inv, 4) ^ 0x63);
    }
    return s;
}

// Needs s to be a permutation, as the S-box is; otherwise some slots would stay 0.
constexpr ByteTable MakeInverse(const ByteTable& s) {
    ByteTable inv{};
    for (int v = 0; v < 256; ++v) inv[s[static_cast<size_t>(v)]] = static_cast<uint8_t>(v);
    return inv;
}

constexpr uint32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | uint32_t{b3};
}

// n must lie in 1 to 31. With 0 the left shift would be by 32 bits, which is undefined, so the
// table makers treat row 0 apart.
constexpr uint32_t Rotr(uint32_t w, int n) { return (w >> n) | (w << (32 - n)); }

constexpr ByteTable kSbox = MakeSbox();
constexpr ByteTable kInvSbox = MakeInverse(kSbox);

// Words are big-endian columns: byte 0 of a column is its top byte. Te0 holds SubBytes and the
// MixColumns column (2, 1, 1, 3) of a byte in row 0; Te1..Te3 are its rotations for rows 1..3.
constexpr Table MakeTe(int row) {
    Table t{};
    for (int v = 0; v < 256; ++v) {
        const uint8_t s = kSbox[static_cast<size_t>(v)];
        // For v = 0, s is 0x63, its double 0xC6 and its triple 0xA5, so the row 0 entry is
        // 0xC66363A5 and the row 1 entry 0xA5C66363.
        const uint32_t w = Pack(Mul(s, 2), s, s, Mul(s, 3));
        t[static_cast<size_t>(v)] = row == 0 ? w : Rotr(w, 8 * row);
    }
    return t;
}

// InvSubBytes and the InvMixColumns column (14, 9, 13, 11), rotated for rows 1..3.
constexpr Table MakeTd(int row) {
    Table t{};
    for (int v = 0; v < 256; ++v) {
        const uint8_t s = kInvSbox[static_cast<size_t>(v)];
        const uint32_t w = Pack(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11));
        t[static_cast<size_t>(v)] = row == 0 ? w : Rotr(w, 8 * row);
    }
    return t;
}

constexpr Table kTe0 = MakeTe(0), kTe1 = MakeTe(1), kTe2 = MakeTe(2), kTe3 = MakeTe(3);
constexpr Table kTd0 = MakeTd(0), kTd1 = MakeTd(1), kTd2 = MakeTd(2), kTd3 = MakeTd(3);

inline uint32_t Load(const unsigned char* p) { return Pack(p[0], p[1], p[2], p[3]); }

inline void Store(uint32_t w, unsigned char* p) {
    p[0] = static_cast<unsigned char>(w >> 24);
    p[1] = static_cast<unsigned char>(w >> 16);
    p[2] = static_cast<unsigned char>(w >> 8);
    p[3] = static_cast<unsigned char>(w);
}

inline uint8_t B0(uint32_t w) { return static_cast<uint8_t>(w >> 24); }
inline uint8_t B1(uint32_t w) { return static_cast<uint8_t>(w >> 16); }
inline uint8_t B2(uint32_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint8_t B3(uint32_t w) { return static_cast<uint8_t>(w); }

inline uint32_t SubWord(uint32_t w) { return Pack(kSbox[B0(w)], kSbox[B1(w)], kSbox[B2(w)], kSbox[B3(w)]); }

// One full round for column j: rows 1, 2 and 3 come from the columns 1, 3 and 4 further on
// (ShiftRows for Nb = 8).
inline uint32_t EncColumn(const uint32_t* s, int j, uint32_t rk) {
    // The & 7 wraps around the eight columns: column 5 takes its rows from columns 5, 6, 0 and 1.
    return kTe0[B0(s[j])] ^ kTe1[B1(s[(j + 1) & 7])] ^ kTe2[B2(s[(j + 3) & 7])] ^ kTe3[B3(s[(j + 4) & 7])] ^ rk;
}

// The last round has no MixColumns, so it reads the bare S-box instead of the Te tables.
inline uint32_t EncLast(const uint32_t* s, int j, uint32_t rk) {
    return Pack(kSbox[B0(s[j])], kSbox[B1(s[(j + 1) & 7])], kSbox[B2(s[(j + 3) & 7])], kSbox[B3(s[(j + 4) & 7])]) ^ rk;
}

// The inverse round takes rows 1, 2 and 3 from the columns 1, 3 and 4 back.
inline uint32_t DecColumn(const uint32_t* s, int j, uint32_t rk) {
    // Adding 7, 5 and 4 modulo 8 steps back 1, 3 and 4 without a negative index: column 0 reads
    // columns 0, 7, 5 and 4.
    return kTd0[B0(s[j])] ^ kTd1[B1(s[(j + 7) & 7])] ^ kTd2[B2(s[(j + 5) & 7])] ^ kTd3[B3(s[(j + 4) & 7])] ^ rk;
}

inline uint32_t DecLast(const uint32_t* s, int j, uint32_t rk) {
    return Pack(kInvSbox[B0(s[j])], kInvSbox[B1(s[(j + 7) & 7])], kInvSbox[B2(s[(j + 5) & 7])],
                kInvSbox[B3(s[(j + 4) & 7])]) ^
           rk;
}

// InvMixColumns of a round-key word (Td applies InvSubBytes, so SubBytes goes first).
inline uint32_t InvMixWord(uint32_t w) {
    return kTd0[kSbox[B0(w)]] ^ kTd1[kSbox[B1(w)]] ^ kTd2[kSbox[B2(w)]] ^ kTd3[kSbox[B3(w)]];
}

}  // namespace

// The instruction path walks the byte schedules by its own constants, so a difference here would
// make it read the wrong keys.
static_assert(Rijndael256Ni::kRounds == Rijndael256::kRounds && Rijndael256Ni::kBlockSize == Rijndael256::kBlockSize);

Rijndael256::Rijndael256(std::span<const unsigned char> key, Path path)
    : m_path(path == Path::Instructions && Rijndael256Ni::Available() ? Path::Instructions : Path::Tables) {
    const size_t nk = key.size() / 4;
    // Has to come before the expansion: nk is a divisor there, and a key under 4 bytes would make
    // it 0.
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        throw std::invalid_argument("A Rijndael key must have 16, 24 or 32 bytes.");
    for (size_t i = 0; i < nk; ++i) m_enc[i] = Load(key.data() + 4 * i);
    // The round constant doubles in the field each time it is used. A 16-byte key uses 29 of them,
    // well past the point where plain doubling would overflow a byte.
    uint8_t rcon = 1;
    for (size_t i = nk; i < kWords; ++i) {
        uint32_t t = m_enc[i - 1];
        if (i % nk == 0) {
            // Rotating right by 24 bits is rotating left by one byte: 0x01020304 becomes
            // 0x02030401. The constant goes into the top byte, which is row 0.
            t = SubWord(Rotr(t, 24)) ^ (uint32_t{rcon} << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only a 32-byte key (nk = 8) gets this extra substitution, halfway between two
            // rotated words.
            t = SubWord(t);
        }
        m_enc[i] = m_enc[i - nk] ^ t;
    }
    // Equivalent inverse cipher: round keys in reverse round order, the inner ones through
    // InvMixColumns.
    for (int r = 0; r <= kRounds; ++r) {
        for (int j = 0; j < 8; ++j) {
            // Rounds are reversed but the words within one keep their order: r = 0 takes words 112
            // to 119. The inner keys need InvMixWord because the Td tables mix the state before
            // the key is added; the first and last keys meet no such mixing.
            const uint32_t w = m_enc[static_cast<size_t>((kRounds - r) * 8 + j)];
            m_dec[static_cast<size_t>(r * 8 + j)] = (r == 0 || r == kRounds) ? w : InvMixWord(w);
        }
    }
    // Must follow the completion of both schedules. On the table path the byte copies stay zero.
    if (m_path == Path::Instructions) {
        ToBytes(m_enc, m_encBytes);
        ToBytes(m_dec, m_decBytes);
    }
}

void Rijndael256::ToBytes(const std::array<uint32_t, kWords>& words, std::array<unsigned char, 4 * kWords>& bytes) {
    for (size_t i = 0; i < kWords; ++i) Store(words[i], bytes.data() + 4 * i);
}

Rijndael256::~Rijndael256() {
    // A plain memset on an object about to die may be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(m_enc.data(), sizeof(m_enc));
    OPENSSL_cleanse(m_dec.data(), sizeof(m_dec));
    OPENSSL_cleanse(m_encBytes.data(), sizeof(m_encBytes));
    OPENSSL_cleanse(m_decBytes.data(), sizeof(m_decBytes));
}

void Rijndael256::EncryptBlock(const unsigned char* in, unsigned char* out) const {
    if (m_path == Path::Instructions) return Rijndael256Ni::EncryptBlock(m_encBytes.data(), in, out);
    const uint32_t* rk = m_enc.data();
    uint32_t s[8], t[8];
    // All input is in s before the first Store, which is what allows in and out to be one buffer.
    for (int j = 0; j < 8; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
    for (int r = 1; r < kRounds; ++r) {
        rk += 8;
        // Each new column reads four old ones, so results collect in t; writing into s directly
        // would feed new columns into the same round.
        for (int j = 0; j < 8; ++j) t[j] = EncColumn(s, j, rk[j]);
        std::memcpy(s, t, sizeof(s));
    }
    rk += 8;
    for (int j = 0; j < 8; ++j) Store(EncLast(s, j, rk[j]), out + 4 * j);
}

void Rijndael256::DecryptBlock(const unsigned char* in, unsigned char* out) const {
    if (m_path == Path::Instructions) return Rijndael256Ni::DecryptBlock(m_decBytes.data(), in, out);
    // m_dec is already in reverse round order, so rk moves forward just as in encryption.
    const uint32_t* rk = m_dec.data();
    uint32_t s[8], t[8];
    for (int j = 0; j < 8; ++j) s[j] = Load(in + 4 * j) ^ rk[j];
    for (int r = 1; r < kRounds; ++r) {
        rk += 8;
        for (int j = 0; j < 8; ++j) t[j] = DecColumn(s, j, rk[j]);
        std::memcpy(s, t, sizeof(s));
    }
    rk += 8;
    for (int j = 0; j < 8; ++j) Store(DecLast(s, j, rk[j]), out + 4 * j);
}

// Zero bytes pass both checks, and the CBC loops then write nothing.
void Rijndael256::CheckCbcSizes(size_t in, size_t out) {
    if (in != out) throw std::invalid_argument("CBC input and output differ in size.");
    if (in % kBlockSize != 0) throw std::invalid_argument("CBC input is not a whole number of 32-byte blocks.");
}

void Rijndael256::EncryptCbc(std::span<const unsigned char, kBlockSize> iv, std::span<const unsigned char> in,
                             std::span<unsigned char> out) const {
    // Checked before the paths part, since the instruction path receives bare pointers and a block
    // count.
    CheckCbcSizes(in.size(), out.size());
    if (m_path == Path::Instructions)
        return Rijndael256Ni::EncryptCbc(m_encBytes.data(), iv.data(), in.data(), out.data(), in.size() / kBlockSize);
    unsigned char chain[kBlockSize];
    std::memcpy(chain, iv.data(), kBlockSize);
    for (size_t off = 0; off < in.size(); off += kBlockSize) {
        // chain holds the IV at first and then the latest cipher block; it is encrypted in place.
        for (size_t k = 0; k < kBlockSize; ++k) chain[k] ^= in[off + k];
        EncryptBlock(chain, chain);
        std::memcpy(out.data() + off, chain, kBlockSize);
    }
    OPENSSL_cleanse(chain, sizeof(chain));
}

void Rijndael256::DecryptCbc(std::span<const unsigned char, kBlockSize> iv, std::span<const unsigned char> in,
                             std::span<unsigned char> out) const {
    CheckCbcSizes(in.size(), out.size());
    if (m_path == Path::Instructions)
        return Rijndael256Ni::DecryptCbc(m_decBytes.data(), iv.data(), in.data(), out.data(), in.size() / kBlockSize);
    unsigned char previous[kBlockSize], current[kBlockSize], plain[kBlockSize];
    std::memcpy(previous, iv.data(), kBlockSize);
    for (size_t off = 0; off < in.size(); off += kBlockSize) {
        // Kept aside first: in and out may be the same buffer.
        std::memcpy(current, in.data() + off, kBlockSize);
        DecryptBlock(current, plain);
        // The XOR partner is the preceding cipher block, not the preceding plain text, hence the
        // copy from current afterwards.
        for (size_t k = 0; k < kBlockSize; ++k) out[off + k] = static_cast<unsigned char>(plain[k] ^ previous[k]);
        std::memcpy(previous, current, kBlockSize);
    }
    // plain still holds the last decrypted block; the other two buffers hold only cipher text or
    // the IV.
    OPENSSL_cleanse(plain, sizeof(plain));
}

#include "util/Pbkdf2.h"

// The SHA-1 block function is deprecated as a public interface, not removed; it is what makes the
// iterations cheap (below).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>


namespace Pbkdf2 {

namespace {

constexpr size_t kSha1Block = 64;
constexpr size_t kSha1Size = 20;

void CheckSizes(std::string_view password, std::span<const unsigned char> salt, int iterations, size_t length) {
    constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int>::max());
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration.");
    if (password.size() > kMax || salt.size() > kMax || length > kMax)
        throw std::invalid_argument("PBKDF2 input or output is too long.");
}

// The hash state after one block, as five big-endian words.
void StateBytes(const SHA_CTX& c, unsigned char* out) {
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

// HMAC-SHA1 with the key's inner and outer pads absorbed once. An iteration hashes a 20-byte
// digest, which with its padding fills exactly one block behind each pad: two block functions
// per iteration, where the generic HMAC of the library sets up and tears down two contexts.
class HmacSha1Pads {
public:
    explicit HmacSha1Pads(std::string_view password) {
        std::array<unsigned char, kSha1Block> key{};
        if (password.size() > kSha1Block)
            SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
        else
            std::copy(password.begin(), password.end(), key.begin());
        std::array<unsigned char, kSha1Block> pad{};
        for (size_t i = 0; i < kSha1Block; ++i) pad[i] = key[i] ^ 0x36;
        SHA1_Init(&m_inner);
        SHA1_Update(&m_inner, pad.data(), pad.size());
        for (size_t i = 0; i < kSha1Block; ++i) pad[i] = key[i] ^ 0x5c;
        SHA1_Init(&m_outer);
        SHA1_Update(&m_outer, pad.data(), pad.size());
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(pad.data(), pad.size());
    }
    ~HmacSha1Pads() {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }
    HmacSha1Pads(const HmacSha1Pads&) = delete;
    HmacSha1Pads& operator=(const HmacSha1Pads&) = delete;

    // HMAC of any message (the first iteration's salt and block number).
    void Mac(std::span<const unsigned char> a, std::span<const unsigned char> b, unsigned char* out) const {
        SHA_CTX c = m_inner;
        SHA1_Update(&c, a.data(), a.size());
        SHA1_Update(&c, b.data(), b.size());
        unsigned char inner[kSha1Size];
        SHA1_Final(inner, &c);
        c = m_outer;
        SHA1_Update(&c, inner, sizeof inner);
        SHA1_Final(out, &c);
        OPENSSL_cleanse(&c, sizeof c);
    }

    // HMAC of a 20-byte digest, in place: one block function behind each pad.
    void MacDigest(unsigned char* block) const {
        SHA_CTX c = m_inner;
        SHA1_Transform(&c, block);
        StateBytes(c, block);
        c = m_outer;
        SHA1_Transform(&c, block);
        StateBytes(c, block);
    }

    // A block holding a digest in its first 20 bytes, padded as a message of one pad block and
    // the digest: 0x80, zeros, and the length in bits (8 * (64 + 20) = 672) at the end.
    static std::array<unsigned char, kSha1Block> DigestBlock() {
        std::array<unsigned char, kSha1Block> b{};
        b[kSha1Size] = 0x80;
        b[62] = 672 >> 8;
        b[63] = 672 & 0xff;
        return b;
    }

private:
    SHA_CTX m_inner{};
    SHA_CTX m_outer{};
};

std::vector<unsigned char> DeriveSha1(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                      size_t length) {
    CheckSizes(password, salt, iterations, length);
    std::vector<unsigned char> out(length);
    const HmacSha1Pads mac(password);
    std::array<unsigned char, kSha1Block> block = HmacSha1Pads::DigestBlock();
    unsigned char t[kSha1Size];
    for (size_t done = 0, index = 1; done < length; done += kSha1Size, ++index) {
        const unsigned char number[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                         static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        mac.Mac(salt, number, block.data());
        std::copy_n(block.data(), kSha1Size, t);
        for (int i = 1; i < iterations; ++i) {
            mac.MacDigest(block.data());
            for (size_t k = 0; k < kSha1Size; ++k) t[k] ^= block[k];
        }
        std::copy_n(t, std::min(kSha1Size, length - done), out.begin() + static_cast<std::ptrdiff_t>(done));
    }
    OPENSSL_cleanse(t, sizeof t);
    OPENSSL_cleanse(block.data(), block.size());
    return out;
}

std::vector<unsigned char> Derive(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                  size_t length, const EVP_MD* digest) {
    CheckSizes(password, salt, iterations, length);
    std::vector<unsigned char> out(length);
    if (length == 0) return out;
    // OpenSSL reads a null salt pointer as no salt only with length 0; hand it a real one anyway.
    static const unsigned char kNoSalt = 0;
    const unsigned char* saltData = salt.empty() ? &kNoSalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, digest, static_cast<int>(length), out.data()) != 1)
        throw std::runtime_error("PBKDF2 key derivation failed.");
    return out;
}

}  // namespace

std::vector<unsigned char> HmacSha1(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                    size_t length) {
    return DeriveSha1(password, salt, iterations, length);
}

std::vector<unsigned char> HmacSha256(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                      size_t length) {
    return Derive(password, salt, iterations, length, EVP_sha256());
}

}  // namespace Pbkdf2

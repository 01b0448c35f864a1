/*
 * Hashes a byte range with OpenSSL and writes each digest byte as two digits, high half first:
 * 0xAF becomes "af".
 */
#include "engine/assets/Sha256.h"

#include <openssl/sha.h>

namespace engine {

std::string Sha256Hex(const unsigned char* data, size_t size) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(data, size, digest);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * SHA256_DIGEST_LENGTH);
    for (unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace engine

#include "util/Pbkdf2.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace Pbkdf2 {

namespace {

std::vector<unsigned char> Derive(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                  size_t length, const EVP_MD* digest) {
    constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int>::max());
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration.");
    if (password.size() > kMax || salt.size() > kMax || length > kMax)
        throw std::invalid_argument("PBKDF2 input or output is too long.");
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
    return Derive(password, salt, iterations, length, EVP_sha1());
}

std::vector<unsigned char> HmacSha256(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                      size_t length) {
    return Derive(password, salt, iterations, length, EVP_sha256());
}

}  // namespace Pbkdf2

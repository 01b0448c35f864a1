#pragma once
// PBKDF2 (RFC 8018) through OpenSSL: HMAC-SHA1 is the key derivation of both ciphers, HMAC-SHA256
// the stored password hash of the pet hotel.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace Pbkdf2 {

// length bytes derived from the password's bytes and the salt. Throws std::invalid_argument for
// iterations below 1 or sizes beyond OpenSSL's int range, std::runtime_error when OpenSSL fails.
std::vector<unsigned char> HmacSha1(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                    size_t length);
// As HmacSha1, with HMAC-SHA256.
std::vector<unsigned char> HmacSha256(std::string_view password, std::span<const unsigned char> salt, int iterations,
                                      size_t length);

}  // namespace Pbkdf2

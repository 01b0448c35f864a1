#pragma once
// AES in CBC mode with the padding of RFC 5652 (1 to 16 bytes, each holding the count), through
// OpenSSL's EVP interface. The key's length (16, 24 or 32 bytes) picks AES-128, -192 or -256.
#include <span>
#include <vector>

namespace AesCbc {

constexpr size_t kBlockSize = 16;

// Throws std::runtime_error for a key of another length or a vector of other than 16 bytes.
std::vector<unsigned char> Encrypt(std::span<const unsigned char> plain, std::span<const unsigned char> key,
                                   std::span<const unsigned char> iv);
// Also throws std::runtime_error when the cipher bytes are no whole, non-zero number of blocks
// or the padding does not check out (the usual sign of a wrong key).
std::vector<unsigned char> Decrypt(std::span<const unsigned char> cipher, std::span<const unsigned char> key,
                                   std::span<const unsigned char> iv);

}  // namespace AesCbc

#pragma once
// The work behind Crypt: the save-text container (Base64 of a 16-byte salt, a 32-byte vector and
// Rijndael-256-CBC cipher text under a PBKDF2 key, zero padding) and the MD5 text hash.
#include <memory>
#include <string>

namespace Qv::Driver::Crypt {

class CryptRijndaelHandle {
public:
    static constexpr size_t kSaltSize = 16;
    static constexpr size_t kIvSize = 32;
    static constexpr size_t kKeySize = 16;
    static constexpr int kIterations = 1000;

    // Base64 of salt, vector and cipher text; salt and vector are new random bytes every call.
    // Throws std::runtime_error when the random generator fails.
    std::string Encrypt(const std::string& key, const std::string& text) const;
    // The deciphered bytes read as UTF-8 (invalid sequences become U+FFFD), zero padding kept.
    // Throws std::runtime_error when the text is no Base64, shorter than 48 bytes decoded, or its
    // cipher text is no whole number of 32-byte blocks. A wrong key is not detected.
    std::string Decrypt(const std::string& key, const std::string& text) const;
    // The MD5 of the text's bytes as 32 lower-case hexadecimal digits.
    std::string GetHash(const std::string& text) const;
};

// Factory of the handle that Crypt works through.
class Driver {
public:
    static std::unique_ptr<CryptRijndaelHandle> Create() { return std::make_unique<CryptRijndaelHandle>(); }
};

}  // namespace Qv::Driver::Crypt

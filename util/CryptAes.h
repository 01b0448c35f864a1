#pragma once
// AES-CBC routines with text and byte forms, and the URL-safe Base64 variant ('-', '_', '.').
#include <optional>
#include <string>
#include <vector>

namespace Qv::Driver::Crypt {

class CryptAes {
public:
    using Bytes = std::vector<unsigned char>;

    enum class Mode { AES_128_CBC = 0, AES_192_CBC = 1, AES_256_CBC = 2 };

    // The settings of an AES cipher object: its block mode and key size in bits. The key handed
    // to a routine later sets the key size it actually uses.
    struct AesCipher {
        bool cbc = false;
        int keySize = 0;
    };

    // Sets CBC and the mode's key size (128, 192 or 256 bits); another mode value sets nothing.
    static void setParam(AesCipher& aes, Mode mode);

    // AES-CBC with RFC 5652 padding over the text's UTF-8 bytes. Key: 16, 24 or 32 bytes (or the
    // UTF-8 bytes of a text); vector: 16 bytes. Errors throw std::runtime_error.
    static Bytes encryptAes(const std::string& text, const Bytes& key, const Bytes& iv, Mode mode);
    static Bytes encryptAes(const std::string& text, const std::string& key, const std::string& iv, Mode mode);
    // The reverse; the whole plain text read as UTF-8. Errors (lengths, padding) throw.
    static std::string decryptAes(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode mode);
    static std::string decryptAes(const Bytes& cipher, const std::string& key, const std::string& iv, Mode mode);

    // As encryptAes over bytes; an error is logged to the error dialog and gives none.
    static std::optional<Bytes> EncryptBytes(const Bytes& bytes, const Bytes& key, const Bytes& iv, Mode mode);
    // A buffer as long as the cipher bytes: the plain bytes, then zero bytes. An error is logged
    // to the error dialog and gives none.
    static std::optional<Bytes> DecryptBytes(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode mode);

    // Standard Base64 with '+' as '-', '/' as '_' and '=' as '.'.
    static std::string toBase64UrlString(const Bytes& bytes);
    // The reverse mapping, then strict standard Base64 decoding; std::runtime_error for a text
    // that is not such Base64.
    static Bytes fromBase64UrlString(const std::string& text);

private:
    static Bytes Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, Mode mode);
    static Bytes Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode mode);
};

}  // namespace Qv::Driver::Crypt

/*
 * Offers AES-CBC for texts and bytes, plus a URL-safe spelling of Base64. All cipher calls pass
 * through the private Encrypt and Decrypt; the text forms convert to and from bytes around them
 * and let exceptions out, while EncryptBytes and DecryptBytes catch them, log and give none. The
 * two Base64 functions use the same character table in opposite directions.
 */
#include "util/CryptAes.h"

#include <algorithm>
#include <stdexcept>

#include "framework/Debug.h"
#include "util/AesCbc.h"
#include "util/Base64.h"
#include "util/Utf16.h"

namespace Qv::Driver::Crypt {
namespace {

using Bytes = CryptAes::Bytes;

// Bytes are copied unchanged, so a key or vector given as text is measured in bytes: a character
// outside ASCII counts as more than one.
Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string ReadUtf8(const Bytes& bytes) {
    return Utf16::ToUtf8(Utf16::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// Character i of the first table becomes character i of the second. The array size of 4 fixes each
// table at three characters and the closing NUL, and the break keeps a replaced character from
// being matched again.
std::string Replaced(std::string s, const char (&from)[4], const char (&to)[4]) {
    for (char& c : s) {
        for (int i = 0; i < 3; ++i) {
            if (c == from[i]) {
                c = to[i];
                break;
            }
        }
    }
    return s;
}

}  // namespace

void CryptAes::setParam(AesCipher& aes, Mode mode) {
    int bits = 0;
    switch (mode) {
        case Mode::AES_128_CBC:
            bits = 128;
            break;
        case Mode::AES_192_CBC:
            bits = 192;
            break;
        case Mode::AES_256_CBC:
            bits = 256;
            break;
        default:
            // A cast can put a value outside the named modes into the enum; both fields then keep
            // what they held.
            return;
    }
    aes.cbc = true;
    aes.keySize = bits;
}

// The mode only names a key size; the key itself picks the variant, as it does when it is
// handed to a cipher object after setParam.
Bytes CryptAes::Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, Mode) {
    return AesCbc::Encrypt(plain, key, iv);
}

Bytes CryptAes::Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode) {
    return AesCbc::Decrypt(cipher, key, iv);
}

Bytes CryptAes::encryptAes(const std::string& text, const Bytes& key, const Bytes& iv, Mode mode) {
    return Encrypt(BytesOf(text), key, iv, mode);
}

Bytes CryptAes::encryptAes(const std::string& text, const std::string& key, const std::string& iv, Mode mode) {
    return Encrypt(BytesOf(text), BytesOf(key), BytesOf(iv), mode);
}

std::string CryptAes::decryptAes(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode mode) {
    return ReadUtf8(Decrypt(cipher, key, iv, mode));
}

std::string CryptAes::decryptAes(const Bytes& cipher, const std::string& key, const std::string& iv, Mode mode) {
    return ReadUtf8(Decrypt(cipher, BytesOf(key), BytesOf(iv), mode));
}

std::optional<Bytes> CryptAes::EncryptBytes(const Bytes& bytes, const Bytes& key, const Bytes& iv, Mode mode) {
    try {
        return Encrypt(bytes, key, iv, mode);
    } catch (const std::exception& e) {
        // The error texts name lengths and padding only, never key or plain bytes.
        Debug::LogError(std::string("暗号化に失敗しました CryptAes.EncryptBytes - ") + e.what());
        return std::nullopt;
    }
}

std::optional<Bytes> CryptAes::DecryptBytes(const Bytes& cipher, const Bytes& key, const Bytes& iv, Mode mode) {
    try {
        // The padding adds 1 to 16 bytes, so the plain bytes are always fewer than the cipher
        // bytes and the copy fits. For 20 plain bytes the cipher has 32, and the result is those
        // 20 followed by 12 zeros; its size does not tell the plain length.
        Bytes buffer(cipher.size(), 0);
        const Bytes plain = Decrypt(cipher, key, iv, mode);
        std::copy(plain.begin(), plain.end(), buffer.begin());
        return buffer;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("復号化に失敗しました CryptAes.DecryptBytes - ") + e.what());
        return std::nullopt;
    }
}

// The pads are swapped rather than dropped, so the length stays a multiple of 4: the single byte
// 0xFB is "+w==" in Base64 and "-w.." here.
std::string CryptAes::toBase64UrlString(const Bytes& bytes) { return Replaced(Base64::Encode(bytes), "+/=", "-_."); }

Bytes CryptAes::fromBase64UrlString(const std::string& text) {
    // Characters not in the table pass through unchanged, so ordinary Base64 with '+', '/' and '='
    // is read as well.
    const auto bytes = Base64::Decode(Replaced(text, "-_.", "+/="));
    if (!bytes) throw std::runtime_error("The text is not URL-safe Base64.");
    return *bytes;
}

}  // namespace Qv::Driver::Crypt

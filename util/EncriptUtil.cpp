/*
 * Enciphers bytes or text under a password into Base64 and reverses it. The string and byte-array
 * functions are thin wrappers: Encrypt and Decrypt do the work, and both derive key and vector
 * afresh through GenerateKeyFromPassword with the same sizes. Since the salt is read on each call,
 * a code deciphers properly only while the salt it was made with is in force.
 */
#include "util/EncriptUtil.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "util/AesCbc.h"
#include "util/Base64.h"
#include "util/IniUtil.h"
#include "util/Pbkdf2.h"
#include "util/Utf16.h"
#include "util/WipeGuard.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kKeyBits = 256;
constexpr int kBlockBits = 128;
constexpr int kMaxBits = 4096;

size_t BytesOfBits(int bits) {
    if (bits < 0 || bits > kMaxBits || bits % 8 != 0)
        throw std::invalid_argument("Key and block sizes must be multiples of 8 bits from 0 to 4096.");
    return static_cast<size_t>(bits / 8);
}

}  // namespace

std::string EncriptUtil::Salt() {
    if (engine::Engine::HasCurrent()) {
        const auto text = engine::Engine::Current().resources().LoadText(std::string(kSettingsPath));
        if (text) {
            const auto salt = IniUtil::GetValue(std::string(kSaltKey), *text);
            if (salt && !salt->empty()) return *salt;
        }
    }
    return std::string(kDefaultSalt);
}

void EncriptUtil::GenerateKeyFromPassword(const std::string& password, int keySize, Bytes& key, int blockSize,
                                          Bytes& iv) {
    // Both sizes are checked before anything is derived, so a bad one throws with key and iv
    // untouched.
    const size_t keyBytes = BytesOfBits(keySize);
    const size_t ivBytes = BytesOfBits(blockSize);
    const std::string salt = Salt();
    // One stream serves both: 256 and 128 bits take 32 + 16 = 48 bytes, 0 to 31 for the key and 32
    // to 47 for the vector. A change of the key size therefore also moves the vector.
    Bytes stream = Pbkdf2::HmacSha1(password, {reinterpret_cast<const unsigned char*>(salt.data()), salt.size()},
                                    kIterations, keyBytes + ivBytes);
    const WipeGuard wipeStream(stream);
    key.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keyBytes));
    iv.assign(stream.begin() + static_cast<std::ptrdiff_t>(keyBytes), stream.end());
}

Bytes EncriptUtil::Encrypt(const unsigned char* data, size_t size, const std::string& password) {
    Bytes key, iv;
    // The guards are set up before the vectors are filled and destroyed before them, also when a
    // later call throws.
    const WipeGuard wipeKey(key), wipeIv(iv);
    GenerateKeyFromPassword(password, kKeyBits, key, kBlockBits, iv);
    return AesCbc::Encrypt({data, size}, key, iv);
}

Bytes EncriptUtil::Decrypt(const std::string& sourceString, const std::string& password) {
    const auto cipher = Base64::Decode(sourceString);
    if (!cipher) throw std::runtime_error("The enciphered code is not Base64.");
    Bytes key, iv;
    const WipeGuard wipeKey(key), wipeIv(iv);
    GenerateKeyFromPassword(password, kKeyBits, key, kBlockBits, iv);
    return AesCbc::Decrypt(*cipher, key, iv);
}

std::string EncriptUtil::EncryptString(const std::string& sourceString, const std::string& password) {
    return Base64::Encode(
        Encrypt(reinterpret_cast<const unsigned char*>(sourceString.data()), sourceString.size(), password));
}

std::string EncriptUtil::DecryptString(const std::string& sourceString, const std::string& password) {
    const Bytes plain = Decrypt(sourceString, password);
    // EncryptString enciphers the bytes as they are, so malformed UTF-8 in the source is replaced
    // only here; DecryptByteArray returns the bytes unaltered.
    return Utf16::ToUtf8(Utf16::FromUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size())));
}

std::string EncriptUtil::EncryptByteArray(const Bytes& source, const std::string& password) {
    return Base64::Encode(Encrypt(source.data(), source.size(), password));
}

Bytes EncriptUtil::DecryptByteArray(const std::string& sourceString, const std::string& password) {
    return Decrypt(sourceString, password);
}

/*
 * Writes and reads the enciphered save text and computes the text hash. Encrypt lays out salt,
 * vector and body in one buffer, derives the key from the key text and the salt, enciphers the
 * body and encodes the whole buffer. Decrypt takes the same layout apart and derives the same key
 * from the stored salt. Sizes and iteration count are not stored in the text, so both directions
 * must use the same constants.
 */
#include "util/CryptRijndaelHandle.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "util/Base64.h"
#include "util/Pbkdf2.h"
#include "util/Rijndael256.h"
#include "util/Utf16.h"
#include "util/WipeGuard.h"

namespace Qv::Driver::Crypt {
namespace {

using Bytes = std::vector<unsigned char>;

// RAND_bytes reports success only by returning 1. Its length is an int, which the 16 and 32 bytes
// asked for here fit easily.
void FillRandom(unsigned char* out, size_t size) {
    if (RAND_bytes(out, static_cast<int>(size)) != 1) throw std::runtime_error("The random generator failed.");
}

// A change to the iteration count or key size yields another key, so texts written before it would
// no longer decipher.
Bytes DeriveKey(const std::string& key, std::span<const unsigned char> salt) {
    return Pbkdf2::HmacSha1(key, salt, CryptRijndaelHandle::kIterations, CryptRijndaelHandle::kKeySize);
}

// Invalid UTF-8 sequences become U+FFFD, as the text decoder of the save format does.
std::string ReadUtf8(const Bytes& bytes) {
    return Utf16::ToUtf8(Utf16::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

}  // namespace

std::string CryptRijndaelHandle::Encrypt(const std::string& key, const std::string& text) const {
    constexpr size_t kHeader = kSaltSize + kIvSize;
    // Rounds up to whole blocks: 33 bytes take two blocks with 31 zeros of padding, 32 bytes take
    // one with none, and an empty text takes none, leaving only the 48-byte header.
    const size_t blocks = (text.size() + Rijndael256::kBlockSize - 1) / Rijndael256::kBlockSize;
    Bytes container(kHeader + blocks * Rijndael256::kBlockSize, 0);
    // The three spans point into the container, so it must not be resized while they are in use.
    const std::span<unsigned char> salt(container.data(), kSaltSize);
    const std::span<unsigned char, kIvSize> iv(container.data() + kSaltSize, kIvSize);
    const std::span<unsigned char> body(container.data() + kHeader, container.size() - kHeader);

    FillRandom(salt.data(), salt.size());
    Bytes derived = DeriveKey(key, salt);
    // Declared after the key buffer, the guard is destroyed before it, while the buffer still
    // exists, even when a later call throws.
    const WipeGuard wipeKey(derived);
    FillRandom(iv.data(), iv.size());
    // The plain bytes go into the zero-filled body, so the padding is already there; the cipher
    // is written over them in place.
    std::copy(text.begin(), text.end(), body.begin());
    Rijndael256(derived).EncryptCbc(iv, body, body);
    return Base64::Encode(container);
}

std::string CryptRijndaelHandle::Decrypt(const std::string& key, const std::string& text) const {
    constexpr size_t kHeader = kSaltSize + kIvSize;
    const auto decoded = Base64::Decode(text);
    if (!decoded) throw std::runtime_error("The enciphered text is not Base64.");
    // This test must come first, since the unsigned subtraction below would wrap for shorter data.
    // Exactly 48 bytes pass and give an empty text.
    if (decoded->size() < kHeader) throw std::runtime_error("The enciphered text is shorter than 48 bytes.");
    if ((decoded->size() - kHeader) % Rijndael256::kBlockSize != 0)
        throw std::runtime_error("The cipher text is not a whole number of 32-byte blocks.");

    const std::span<const unsigned char> salt(decoded->data(), kSaltSize);
    const std::span<const unsigned char, kIvSize> iv(decoded->data() + kSaltSize, kIvSize);
    const std::span<const unsigned char> body(decoded->data() + kHeader, decoded->size() - kHeader);
    Bytes derived = DeriveKey(key, salt);
    const WipeGuard wipeKey(derived);
    Bytes plain(body.size());
    Rijndael256(derived).DecryptCbc(iv, body, plain);
    // The plain length is not stored, so the padding cannot be told from the text here;
    // Crypt::Decrypt strips it.
    return ReadUtf8(plain);
}

std::string CryptRijndaelHandle::GetHash(const std::string& text) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // MD5 sets the size to 16, giving 32 digits, high half of each byte first: 0x0A becomes "0a".
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 hashing failed.");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t{size} * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace Qv::Driver::Crypt

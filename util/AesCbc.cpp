/*
 * Encrypts or decrypts a whole buffer in one call. Both directions take the same path: Start
 * checks key and vector and sets up a context, CheckLength bounds the input, then an update call
 * and a final call write into one buffer that is cut to the bytes produced. Nothing is kept
 * between calls, and each failure leaves as an exception while the smart pointer frees the
 * context.
 */
#include "util/AesCbc.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace AesCbc {
namespace {

using Bytes = std::vector<unsigned char>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw std::runtime_error("The AES key must have 16, 24 or 32 bytes.");
    }
}

CipherCtx Start(bool encrypt, std::span<const unsigned char> key, std::span<const unsigned char> iv) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    // EVP receives only a pointer to the vector and reads a full block from it, so the length has
    // to be checked here.
    if (iv.size() != kBlockSize) throw std::runtime_error("The AES initialisation vector must have 16 bytes.");
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw std::runtime_error("The AES cipher could not be set up.");
    return ctx;
}

void CheckLength(size_t size) {
    // EVP counts in int; one block of head room for the padding.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()) - kBlockSize)
        throw std::runtime_error("The AES input is too long.");
}

}  // namespace

Bytes Encrypt(std::span<const unsigned char> plain, std::span<const unsigned char> key,
              std::span<const unsigned char> iv) {
    CipherCtx ctx = Start(true, key, iv);
    CheckLength(plain.size());
    // Padding adds 1 to 16 bytes, so 5 bytes become 16 and 16 bytes become 32; an empty input
    // still gives one block.
    Bytes out(plain.size() + kBlockSize);
    int n = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw std::runtime_error("AES encryption failed.");
    out.resize(static_cast<size_t>(n) + static_cast<size_t>(tail));
    return out;
}

Bytes Decrypt(std::span<const unsigned char> cipher, std::span<const unsigned char> key,
              std::span<const unsigned char> iv) {
    CipherCtx ctx = Start(false, key, iv);
    CheckLength(cipher.size());
    // Padding makes even an empty plain text one block long, so no valid cipher text is empty.
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        throw std::runtime_error("The cipher bytes are not a whole, non-zero number of 16-byte blocks.");
    Bytes out(cipher.size() + kBlockSize);
    int n = 0, tail = 0;
    // The update holds back the last block, which contains the padding: for 32 cipher bytes n is
    // 16, and the final call adds 0 to 15 more.
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &n, cipher.data(), static_cast<int>(cipher.size())) != 1)
        throw std::runtime_error("AES decryption failed.");
    // A wrong key can by chance leave valid padding, so passing this check does not prove the key
    // right.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw std::runtime_error("The padding of the deciphered bytes is invalid.");
    out.resize(static_cast<size_t>(n) + static_cast<size_t>(tail));
    return out;
}

}  // namespace AesCbc

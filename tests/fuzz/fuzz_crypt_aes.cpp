// The AES-CBC routines and their URL-safe Base64: bad lengths, padding or Base64 fail with
// std::runtime_error (the byte forms give none instead).
#include <algorithm>

#include "tests/fuzz/FuzzWorld.h"
#include "util/CryptAes.h"

using Qv::Driver::Crypt::CryptAes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The input is cut into mode, key length, key, iv and rest. With 60 bytes and data[1] = 16,
    // the key takes 16, the iv 16 and the rest 26.
    const auto mode = static_cast<CryptAes::Mode>(data[0] % 4);
    // Lengths run from 0 to 39, so keys of a size AES does not accept are tried too.
    const size_t keyLength = std::min<size_t>(data[1] % 40, size - 2);
    const CryptAes::Bytes key(data + 2, data + 2 + keyLength);
    const size_t ivLength = std::min<size_t>(16, size - 2 - keyLength);
    const CryptAes::Bytes iv(data + 2 + keyLength, data + 2 + keyLength + ivLength);
    const std::string rest = fuzz::Text(data + 2 + keyLength + ivLength, size - 2 - keyLength - ivLength);
    const CryptAes::Bytes restBytes(rest.begin(), rest.end());
    fuzz::World();

    try {
        const auto cipher = CryptAes::fromBase64UrlString(rest);
        if (CryptAes::fromBase64UrlString(CryptAes::toBase64UrlString(cipher)) != cipher)
            fuzz::Finding("URL-safe Base64 does not survive a round trip");
        CryptAes::decryptAes(cipher, key, iv, mode);
    } catch (const std::runtime_error&) {
    }
    // A try of its own, so that a refusal of the Base64 text above does not skip the raw bytes.
    try {
        CryptAes::decryptAes(restBytes, key, iv, mode);
    } catch (const std::runtime_error&) {
    }
    CryptAes::DecryptBytes(restBytes, key, iv, mode);
    if (const auto cipher = CryptAes::EncryptBytes(restBytes, key, iv, mode)) {
        const auto plain = CryptAes::DecryptBytes(*cipher, key, iv, mode);
        // Only the leading bytes must match, as the result may be longer than the input; the size
        // test keeps std::equal inside it.
        if (!plain || plain->size() < restBytes.size() || !std::equal(restBytes.begin(), restBytes.end(), plain->begin()))
            fuzz::Finding("enciphered bytes do not decipher to themselves");
    }
    return 0;
}

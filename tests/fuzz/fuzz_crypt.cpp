// The save-text cipher: a damaged text fails with std::runtime_error; a text enciphered here
// deciphers to itself.
#include <algorithm>

#include "tests/fuzz/FuzzWorld.h"
#include "util/Crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t keyLength = std::min<size_t>(data[0] % 16, size - 1);
    const std::string key = fuzz::Text(data + 1, keyLength);
    const std::string text = fuzz::Text(data + 1 + keyLength, size - 1 - keyLength);
    try {
        Crypt::Decrypt(key, text);
    } catch (const std::runtime_error&) {
    }
    const bool plainAscii = std::all_of(text.begin(), text.end(), [](char c) { return c > 0; });
    if (plainAscii && Crypt::Decrypt(key, Crypt::Encrypt(key, text)) != text)
        fuzz::Finding("an enciphered text does not decipher to itself");
    return 0;
}

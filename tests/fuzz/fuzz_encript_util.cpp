// The cipher of the exchange codes and the pet-hotel text: a damaged code or a wrong password
// fails with std::runtime_error; enciphered bytes decipher to themselves. Key derivation is slow,
// so the first byte also chooses one of the three uses per input.
#include <algorithm>

#include "tests/fuzz/FuzzWorld.h"
#include "util/EncriptUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t passwordLength = std::min<size_t>(data[0] % 16, size - 1);
    const std::string password = fuzz::Text(data + 1, passwordLength);
    const std::string text = fuzz::Text(data + 1 + passwordLength, size - 1 - passwordLength);
    fuzz::World();
    const int use = data[0] / 16 % 3;
    if (use == 2) {
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        if (EncriptUtil::DecryptByteArray(EncriptUtil::EncryptByteArray(bytes, password), password) != bytes)
            fuzz::Finding("enciphered bytes do not decipher to themselves");
        return 0;
    }
    try {
        if (use == 0) EncriptUtil::DecryptString(text, password);
        else EncriptUtil::DecryptByteArray(text, password);
    } catch (const std::runtime_error&) {
    }
    return 0;
}

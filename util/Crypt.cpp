/*
 * Routes encryption, decryption and hashing to one shared handle, which each operation first
 * creates if it is missing.
 */
#include "util/Crypt.h"

void Crypt::init() {
    if (!handle) handle = Qv::Driver::Crypt::Driver::Create();
}

std::string Crypt::Encrypt(const std::string& key, const std::string& text) {
    init();
    return handle->Encrypt(key, text);
}

std::string Crypt::Decrypt(const std::string& key, const std::string& text) {
    init();
    const std::string plain = handle->Decrypt(key, text);
    // Only the ends are trimmed: NUL, a, NUL, b, NUL becomes a, NUL, b, and a text of nothing but
    // NULs becomes empty.
    const size_t first = plain.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    const size_t last = plain.find_last_not_of('\0');
    return plain.substr(first, last - first + 1);
}

std::string Crypt::GetHash(const std::string& text) {
    init();
    return handle->GetHash(text);
}

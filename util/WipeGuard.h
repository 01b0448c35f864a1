#pragma once
// Overwrites a key or plain-text buffer when it goes out of scope, on an exception too, so that
// secrets linger in no freed memory. Reserve the buffer's full size first: a reallocation would
// leave the old copy behind.
#include <openssl/crypto.h>

#include <vector>

class WipeGuard {
public:
    explicit WipeGuard(std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    ~WipeGuard() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    WipeGuard(const WipeGuard&) = delete;
    WipeGuard& operator=(const WipeGuard&) = delete;

private:
    std::vector<unsigned char>& m_bytes;
};

#pragma once
// The cipher of the save text and the text hash. Every operation goes through one
// CryptRijndaelHandle, made on first use and kept for the whole run.
#include <memory>
#include <string>

#include "util/CryptRijndaelHandle.h"

class Crypt {
public:
    static inline std::unique_ptr<Qv::Driver::Crypt::CryptRijndaelHandle> handle;

    // Makes the handle when there is none yet.
    static void init();

    // The enciphered text of the text under the key text (new salt and vector every call).
    static std::string Encrypt(const std::string& key, const std::string& text);
    // The deciphered text without the NUL characters at either end. Errors of the handle
    // (no Base64, too short, no whole blocks) reach the caller as std::runtime_error.
    static std::string Decrypt(const std::string& key, const std::string& text);
    // The lower-case hexadecimal MD5 of the text.
    static std::string GetHash(const std::string& text);
};

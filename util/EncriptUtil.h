#pragma once
// The password-based cipher of the exchange codes and the pet-hotel text: AES-256-CBC with RFC 5652
// padding, key and vector both derived from the password and a fixed salt text (PBKDF2-HMAC-SHA1,
// 1,000 iterations), so equal inputs give equal output on every device. The result is the Base64
// of the cipher bytes alone.
//
// The salt is a setting: "encript_salt" in "SettingIni/crypt.ini", read anew on every call; when
// the entry is missing (or empty, or no engine is running) the built-in default serves, so codes
// made on one device still decipher on another.
#include <string>
#include <string_view>
#include <vector>

class EncriptUtil {
public:
    static constexpr std::string_view kSettingsPath = "SettingIni/crypt.ini";
    static constexpr std::string_view kSaltKey = "encript_salt";
    static constexpr std::string_view kDefaultSalt = "ropeを結ぶ5メートル先";
    static constexpr int kIterations = 1000;

    static std::string EncryptString(const std::string& sourceString, const std::string& password);
    // Throws std::runtime_error for no Base64, no whole number of 16-byte blocks or a padding that
    // does not check out (the usual result of a wrong password or a damaged code). The result is
    // read as UTF-8, invalid sequences as U+FFFD.
    static std::string DecryptString(const std::string& sourceString, const std::string& password);
    static std::string EncryptByteArray(const std::vector<unsigned char>& source, const std::string& password);
    // Errors as DecryptString.
    static std::vector<unsigned char> DecryptByteArray(const std::string& sourceString, const std::string& password);

    // keySize/8 key bytes, then blockSize/8 vector bytes of one PBKDF2 stream of the password and
    // the salt. Sizes are bits, multiples of 8 from 0 to 4096; others throw std::invalid_argument.
    static void GenerateKeyFromPassword(const std::string& password, int keySize, std::vector<unsigned char>& key,
                                        int blockSize, std::vector<unsigned char>& iv);

    // The salt text in force: the setting, or the default.
    static std::string Salt();

private:
    static std::vector<unsigned char> Encrypt(const unsigned char* data, size_t size, const std::string& password);
    static std::vector<unsigned char> Decrypt(const std::string& sourceString, const std::string& password);
};

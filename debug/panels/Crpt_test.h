#pragma once
// Round-trips "test" through the save cipher under the test key ("crypt_test_key" of
// SettingIni/debug.ini).
#include <string>

#include "engine/Component.h"

class Crpt_test : public engine::Component {
public:
    static constexpr const char* kKeySetting = "crypt_test_key";
    static constexpr const char* kDefaultKey = "tk4q";

    // The key of the test: four characters from debug.ini, the default otherwise.
    static std::string Key();
    void Test1();

    // The last round trip's cipher text and plain text.
    std::string m_encrypted;
    std::string m_decrypted;
};

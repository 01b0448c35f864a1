/*
 * Encrypts a fixed word and decrypts it with the same key, keeping both results.
 */
#include "debug/panels/Crpt_test.h"

#include "debug/DebugSetting.h"
#include "util/Crypt.h"

std::string Crpt_test::Key() {
    const std::string key = DebugSetting::Get(kKeySetting, kDefaultKey);
    // A three-character setting, for example, gives the default.
    return key.size() == 4 ? key : std::string(kDefaultKey);
}

void Crpt_test::Test1() {
    const std::string key = Key();
    m_encrypted = Crypt::Encrypt(key, "test");
    m_decrypted = Crypt::Decrypt(key, m_encrypted);
}

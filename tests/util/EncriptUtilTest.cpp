// The password-based cipher: determinism, sizes, the key derivation and cipher against OpenSSL
// used directly, wrong passwords, malformed codes and the salt setting.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ThrownBy.h"
#include "util/Base64.h"
#include "util/EncriptUtil.h"
#include "util/IniUtil.h"
#include "util/Utf16.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kSalt = "ropeを結ぶ5メートル先";

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// 48 bytes of PBKDF2-HMAC-SHA1 (1,000 rounds) of the password and the salt, OpenSSL called directly.
Bytes ReferenceStream(const std::string& password, const std::string& salt = kSalt) {
    Bytes out(48);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                1000, EVP_sha1(), 48, out.data()),
              1);
    return out;
}

// AES-256-CBC of the bytes under the password's key and vector; padding on or off.
std::optional<Bytes> ReferenceCipher(bool encrypt, const Bytes& in, const std::string& password, bool padding = true) {
    const Bytes stream = ReferenceStream(password);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, stream.data(), stream.data() + 32, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
    // Padding can add a whole block, turning 16 bytes into 32, so there is room for one more; the
    // resize below cuts to what was written.
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// Whether the last block deciphered under the password (padding left in) ends in valid padding.
bool PaddingChecksOut(const Bytes& cipher, const std::string& password) {
    // Valid padding is n bytes, 1 to 16, each holding n: "abc" is followed by thirteen bytes of
    // 13. Padding is turned off here so that these bytes stay in the output. The input must be
    // whole blocks; then at least 16 bytes come out and size minus n cannot underflow.
    const auto raw = ReferenceCipher(false, cipher, password, false);
    if (!raw || raw->empty()) return false;
    const unsigned n = raw->back();
    if (n < 1 || n > 16) return false;
    for (size_t i = raw->size() - n; i < raw->size(); ++i) {
        if ((*raw)[i] != n) return false;
    }
    return true;
}

const std::string kPadding = "The padding of the deciphered bytes is invalid.";

}  // namespace

TEST(EncriptUtil, SaltIsTheThirteenCharacterText) {
    EXPECT_EQ(EncriptUtil::kDefaultSalt, kSalt);
    // Four letters and a digit take 5 bytes, and the eight Japanese characters take three each: 5
    // + 24 = 29 bytes for 13 characters.
    EXPECT_EQ(kSalt.size(), 29u);
    EXPECT_EQ(Utf16::Length(kSalt), 13u);
    // Without a running engine there are no settings: the default serves.
    EXPECT_EQ(EncriptUtil::Salt(), kSalt);
}

TEST(EncriptUtil, KeyAndVectorAreOnePbkdf2Stream) {
    for (const std::string password : {"", "pass", "パスワード1234", "x=^x^=>^*^<"}) {
        SCOPED_TRACE(password);
        Bytes key, iv;
        EncriptUtil::GenerateKeyFromPassword(password, 256, key, 128, iv);
        const Bytes stream = ReferenceStream(password);
        // A single derivation is cut in two. Deriving the vector separately would give it the
        // start of the stream and fail here.
        EXPECT_EQ(key, Bytes(stream.begin(), stream.begin() + 32));
        EXPECT_EQ(iv, Bytes(stream.begin() + 32, stream.end()));
    }
}

TEST(EncriptUtil, GenerateKeyTakesOtherSizesFromTheSameStream) {
    Bytes key, iv;
    EncriptUtil::GenerateKeyFromPassword("pw", 128, key, 64, iv);
    const Bytes stream = ReferenceStream("pw");
    EXPECT_EQ(key, Bytes(stream.begin(), stream.begin() + 16));
    EXPECT_EQ(iv, Bytes(stream.begin() + 16, stream.begin() + 24));
    // Sizes are in bits. Refused are a negative size, one that is not whole bytes, and 8192, which
    // is whole bytes but too large.
    for (const auto& [keyBits, blockBits] : {std::pair{-8, 128}, std::pair{256, 12}, std::pair{8192, 128}}) {
        EXPECT_THROW(EncriptUtil::GenerateKeyFromPassword("pw", keyBits, key, blockBits, iv), std::invalid_argument);
    }
}

TEST(EncriptUtil, CipherIsAes256CbcOfTheDerivedKey) {
    // Comparing with OpenSSL catches a wrong mode or key, which a round trip would hide when both
    // directions share the mistake. The 16-byte text covers the extra block of padding.
    for (const std::string text : {"", "a", "0123456789abcdef", "ハムスターを預けます"}) {
        SCOPED_TRACE(text);
        const auto expected = ReferenceCipher(true, BytesOf(text), "hotel-pass");
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(EncriptUtil::EncryptString(text, "hotel-pass"), Base64::Encode(*expected));
    }
}

TEST(EncriptUtil, IsDeterministicPerPassword) {
    const std::string text = "名前=もも";
    const std::string a = EncriptUtil::EncryptString(text, "pw1");
    EXPECT_EQ(EncriptUtil::EncryptString(text, "pw1"), a);
    EXPECT_NE(EncriptUtil::EncryptString(text, "pw2"), a);
    const Bytes bytes = {1, 2, 3, 250};
    EXPECT_EQ(EncriptUtil::EncryptByteArray(bytes, "pw1"), EncriptUtil::EncryptByteArray(bytes, "pw1"));
}

TEST(EncriptUtil, LengthsFollowThePadding) {
    struct Case {
        size_t textBytes;
        size_t base64Chars;
    };
    // Padding adds 1 to 16 bytes, never none: 15 bytes fill one block, 16 need two. Base64 then
    // turns 16, 32 and 48 bytes into 24, 44 and 64 characters.
    const Case cases[] = {{0, 24}, {1, 24}, {15, 24}, {16, 44}, {17, 44}, {32, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textBytes);
        EXPECT_EQ(EncriptUtil::EncryptString(std::string(c.textBytes, 'h'), "pw").size(), c.base64Chars);
        EXPECT_EQ(EncriptUtil::EncryptByteArray(Bytes(c.textBytes, 7), "pw").size(), c.base64Chars);
    }
    // Empty input is enciphered as a full block of padding, so its code is not empty and still
    // needs the password.
    EXPECT_EQ(EncriptUtil::DecryptString(EncriptUtil::EncryptString("", "pw"), "pw"), "");
    EXPECT_TRUE(EncriptUtil::DecryptByteArray(EncriptUtil::EncryptByteArray({}, "pw"), "pw").empty());
}

TEST(EncriptUtil, RoundTripsTextsAndBytes) {
    const std::string texts[] = {"", "a", std::string(16, 'b'), "=^x^=コード>^*^<", std::string(1000, 'z')};
    for (const std::string& text : texts) {
        EXPECT_EQ(EncriptUtil::DecryptString(EncriptUtil::EncryptString(text, "パス"), "パス"), text);
    }
    // Covers each byte value, including 0 and sequences that are not UTF-8, which the byte form
    // must return unchanged.
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(EncriptUtil::DecryptByteArray(EncriptUtil::EncryptByteArray(all, "pw"), "pw"), all);
}

TEST(EncriptUtil, TextFormReadsBytesAsUtf8) {
    const std::string text = "ジャンガリアン";
    EXPECT_EQ(EncriptUtil::DecryptString(EncriptUtil::EncryptByteArray(BytesOf(text), "pw"), "pw"), text);
    // The text form replaces 0xFE with U+FFFD instead of failing, so bytes that are not text have
    // to be read with DecryptByteArray.
    EXPECT_EQ(EncriptUtil::DecryptString(EncriptUtil::EncryptByteArray({0x41, 0xFE, 0x42}, "pw"), "pw"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(EncriptUtil::DecryptByteArray(EncriptUtil::EncryptString(text, "pw"), "pw"), BytesOf(text));
}

TEST(EncriptUtil, APasswordOneCharacterOffFailsOnThePadding) {
    struct Case {
        std::string right;
        std::string wrong;
    };
    const Case cases[] = {
        {"password", "passwore"},
        {"password", "Password"},
        {"パスワード", "パスワーボ"},
        {"hotel-0001", "hotel-0002"},
        {"a", "b"},
        {"", " "},
    };
    const std::string text = "coin=1000\nname=ハム太郎";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrong);
        const std::string code = EncriptUtil::EncryptString(text, c.right);
        const Bytes cipher = *Base64::Decode(code);
        // Only the padding can give a wrong password away, so the reference first works out which
        // outcome this pair has. Without that, a new pair in the table could fail by chance.
        if (PaddingChecksOut(cipher, c.wrong)) {
            // The rare case: the padding happens to check out and the bytes are meaningless.
            EXPECT_NE(EncriptUtil::DecryptString(code, c.wrong), text);
        } else {
            EXPECT_EQ(ThrownBy([&] { EncriptUtil::DecryptString(code, c.wrong); }), kPadding);
            EXPECT_EQ(ThrownBy([&] { EncriptUtil::DecryptByteArray(code, c.wrong); }), kPadding);
        }
    }
}

TEST(EncriptUtil, AWrongPasswordCanRarelyPassThePaddingCheck) {
    // Search for a wrong password whose deciphered last block ends in valid padding: then no
    // error is raised and the bytes are meaningless. About one in 256 passwords does this.
    const Bytes plain = {10, 20, 30, 40, 50};
    const std::string code = EncriptUtil::EncryptByteArray(plain, "right");
    const Bytes cipher = *Base64::Decode(code);
    std::optional<std::string> lucky;
    // At one in 256, 4000 candidates hold some 15 hits, and the chance of none is about one in six
    // million. Nothing here is random, so each run finds the same password.
    for (int i = 0; i < 4000 && !lucky; ++i) {
        const std::string candidate = "wrong" + std::to_string(i);
        if (PaddingChecksOut(cipher, candidate)) lucky = candidate;
    }
    ASSERT_TRUE(lucky.has_value());
    Bytes garbage;
    EXPECT_NO_THROW(garbage = EncriptUtil::DecryptByteArray(code, *lucky));
    EXPECT_NE(garbage, plain);
}

TEST(EncriptUtil, MalformedCodesRaiseErrors) {
    struct Case {
        std::string code;
        std::string message;
    };
    const std::string notBase64 = "The enciphered code is not Base64.";
    const std::string notBlocks = "The cipher bytes are not a whole, non-zero number of 16-byte blocks.";
    // Base64 is checked before the size. A trailing line break or a missing '=' is refused, while
    // the empty code counts as Base64 of zero bytes and falls under the block rule. The sizes 15
    // and 17 lie on either side of one block.
    const Case cases[] = {
        {"not base64!", notBase64},
        {"QUJD\n", notBase64},
        {"QUJ", notBase64},
        {"", notBlocks},
        {Base64::Encode(Bytes(15, 1)), notBlocks},
        {Base64::Encode(Bytes(17, 1)), notBlocks},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThrownBy([&] { EncriptUtil::DecryptString(c.code, "pw"); }), c.message) << c.code;
        EXPECT_EQ(ThrownBy([&] { EncriptUtil::DecryptByteArray(c.code, "pw"); }), c.message) << c.code;
    }
    // A damaged last block spoils the padding.
    Bytes cipher = *Base64::Decode(EncriptUtil::EncryptString("abc", "pw"));
    cipher.back() ^= 0x5A;
    // A garbled block can still end in valid padding by chance; this confirms that the chosen
    // damage does not, before the error is expected.
    ASSERT_FALSE(PaddingChecksOut(cipher, "pw"));
    EXPECT_EQ(ThrownBy([&] { EncriptUtil::DecryptString(Base64::Encode(cipher), "pw"); }), kPadding);
}

// ---- the salt setting ----

class EncriptUtilSetting : public TestWorld {
protected:
    // A resources root of its own holding the given crypt.ini text (none: no file).
    void UseSettings(const std::optional<std::string>& ini) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        if (ini) std::ofstream(root + "/SettingIni/crypt.ini") << *ini;
        engine().resources().SetRoot(root);
    }
};

TEST_F(EncriptUtilSetting, PackagedSettingHoldsTheDefaultSalt) {
    // The file is also read directly, because Salt() would give the same default if the entry were
    // missing.
    const auto text = engine().resources().LoadText("SettingIni/crypt.ini");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(IniUtil::GetValue("encript_salt", *text), kSalt);
    EXPECT_EQ(EncriptUtil::Salt(), kSalt);
}

TEST_F(EncriptUtilSetting, MissingEntryFallsBackToTheDefault) {
    // A key with an empty value counts as missing, just like an absent key or file.
    const std::optional<std::string> cases[] = {std::nullopt, "other_key=1\n", "encript_salt=\n", ""};
    for (const auto& ini : cases) {
        UseSettings(ini);
        EXPECT_EQ(EncriptUtil::Salt(), kSalt) << ini.value_or("(no file)");
    }
}

TEST_F(EncriptUtilSetting, TheSettingReplacesTheSalt) {
    // Taken before the switch, since the salt in force at the time of the call shapes the key.
    const std::string underDefault = EncriptUtil::EncryptString("text", "pw");
    UseSettings("; another salt\nencript_salt=別のソルト\n");
    EXPECT_EQ(EncriptUtil::Salt(), "別のソルト");
    Bytes key, iv;
    EncriptUtil::GenerateKeyFromPassword("pw", 256, key, 128, iv);
    // The new salt is passed explicitly, as the helper would otherwise use kSalt.
    const Bytes stream = ReferenceStream("pw", "別のソルト");
    EXPECT_EQ(key, Bytes(stream.begin(), stream.begin() + 32));
    EXPECT_NE(EncriptUtil::EncryptString("text", "pw"), underDefault);
    // Both steps run under the new salt; a code must be deciphered with the salt it was made with.
    EXPECT_EQ(EncriptUtil::DecryptString(EncriptUtil::EncryptString("text", "pw"), "pw"), "text");
}

// The save-text cipher and its parts: Rijndael-256 against libmcrypt's independent "rijndael-256",
// the container format, the MD5 hash and PBKDF2 against their RFCs, and the AES routines.
#include <gtest/gtest.h>
#include <mcrypt.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ThrownBy.h"
#include "util/Crypt.h"
#include "util/CryptAes.h"
#include "util/CryptRijndaelHandle.h"
#include "util/Pbkdf2.h"
#include "util/Rijndael256.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Qv::Driver::Crypt::CryptAes;
using Qv::Driver::Crypt::CryptRijndaelHandle;
using Qv::Driver::Crypt::Driver;

// Fills n bytes from a fixed recurrence, so a failing case can be repeated from its seed alone.
// The high byte of the state is used because the low bits of such a generator repeat after short
// periods.
Bytes Pseudorandom(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    return b;
}

// Reads two digits at a time, so "2b7e" gives 0x2B, 0x7E. The condition i + 1 < size drops an odd
// last digit instead of reading past the end.
Bytes Hex(const std::string& hex) {
    Bytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

// Both conversions copy through iterators rather than C strings, so NUL bytes inside a text and
// bytes above 0x7F come through unchanged.
Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string TextOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// libmcrypt's rijndael-256 in the given mode ("ecb" or "cbc"), in place over whole blocks.
Bytes Mcrypt(bool encrypt, const char* mode, const Bytes& key, const Bytes& iv, Bytes data) {
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>(mode), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("libmcrypt has no rijndael-256");
    // libmcrypt takes its key and vector through non-const pointers, so it gets copies and the
    // callers' constant bytes stay as they are. An empty vector, as the "ecb" callers pass,
    // becomes a null pointer.
    Bytes keyCopy = key, ivCopy = iv;
    if (mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()),
                            ivCopy.empty() ? nullptr : ivCopy.data()) < 0) {
        mcrypt_module_close(td);
        throw std::runtime_error("libmcrypt refused the key");
    }
    // Empty data skips the cipher call and comes back empty, which lets the zero-block cases use
    // the same helper. The cipher works in place on data, which was taken by value.
    const int rc = data.empty() ? 0
                   : encrypt    ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                                : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    // The result code is looked at only after both clean-up calls, so a failed run does not leave
    // the module open.
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    if (rc != 0) throw std::runtime_error("libmcrypt failed");
    return data;
}

// The key derivation written out with OpenSSL directly: PBKDF2-HMAC-SHA1, 1,000 rounds, 16 bytes.
Bytes ReferenceKey(const std::string& keyText, const Bytes& salt) {
    // EXPECT is used here, not ASSERT, because a fatal assertion returns without a value and so
    // cannot stand in a function that returns one.
    Bytes key(16);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(keyText.data(), static_cast<int>(keyText.size()), salt.data(),
                                static_cast<int>(salt.size()), 1000, EVP_sha1(), 16, key.data()),
              1);
    return key;
}

std::string ReferenceBase64(const Bytes& b) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes. For 48 bytes that is 64 + 1; the returned count leaves the NUL out,
    // so the resize cuts it off.
    std::string out(4 * ((b.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), b.data(), static_cast<int>(b.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

Bytes ReferenceUnbase64(const std::string& text) {
    Bytes out(text.size() / 4 * 3 + 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    EXPECT_GE(n, 0) << text;
    // EVP_DecodeBlock counts padded positions as zero bytes, so the pad signs have to be taken off
    // its result. A 47-byte value has 64 characters with one '=': the call returns 48, and 48 - 1
    // gives the true length.
    size_t pads = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++pads;
    out.resize(static_cast<size_t>(std::max(n, 0)) - pads);
    return out;
}

// A container made entirely with the reference parts: salt, vector, libmcrypt's cipher text.
std::string ReferenceContainer(const std::string& keyText, const Bytes& plain, const Bytes& salt, const Bytes& iv) {
    Bytes padded = plain;
    // Rounds up to whole 32-byte blocks with zeros: 33 bytes become 64, while 32 stay 32 and 0
    // stay 0. No block is added when the text already fits, so the padding does not record its own
    // length.
    padded.resize((plain.size() + 31) / 32 * 32, 0);
    const Bytes cipher = Mcrypt(true, "cbc", ReferenceKey(keyText, salt), iv, padded);
    // The layout is 16 bytes of salt, 32 of vector, then the cipher text. ReferenceOpen cuts at
    // the same offsets, 16 and 48, so the two must change together.
    Bytes container = salt;
    container.insert(container.end(), iv.begin(), iv.end());
    container.insert(container.end(), cipher.begin(), cipher.end());
    return ReferenceBase64(container);
}

// Opens our container with libmcrypt; the plain bytes with the zero padding.
Bytes ReferenceOpen(const std::string& keyText, const std::string& text) {
    const Bytes container = ReferenceUnbase64(text);
    // Without this check the iterator ranges below would run past the end of a short container.
    // Exactly 48 bytes are accepted and stand for an empty text.
    if (container.size() < 48) throw std::runtime_error("container too short");
    const Bytes salt(container.begin(), container.begin() + 16);
    const Bytes iv(container.begin() + 16, container.begin() + 48);
    return Mcrypt(false, "cbc", ReferenceKey(keyText, salt), iv, Bytes(container.begin() + 48, container.end()));
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Texts for the container round trips: empty, short, on and around block edges, Japanese,
// multi-block INI text.
const std::vector<std::string>& SampleTexts() {
    // No sample begins or ends with a NUL. Crypt::Decrypt trims NULs at both ends, so such a text
    // would not survive the round trips that use this list.
    static const std::vector<std::string> texts = {
        "",
        "a",
        std::string(31, 'x'),
        std::string(32, 'y'),
        std::string(33, 'z'),
        "ハムスター",
        "名前=もも\n性別=メス\n誕生日=2024/01/02",
        "line1\r\nline2\ttab",
        Repeat("coin=1200\nfood_time=638400000000000000\n", 40),
        Repeat("ゴールデンハムスター、ジャンガリアン。", 25),
    };
    return texts;
}

}  // namespace

// ---- Rijndael-256 against libmcrypt ----

TEST(Rijndael256, BlocksMatchLibmcryptForEveryKeyLength) {
    for (size_t keySize : {size_t{16}, size_t{24}, size_t{32}}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("key " + std::to_string(keySize) + " seed " + std::to_string(seed));
            const Bytes key = Pseudorandom(keySize, seed);
            // The factor gives the block another seed than the key has; with the same seed, the
            // block would begin with the key's own bytes.
            const Bytes block = Pseudorandom(32, seed * 7919u);
            const Rijndael256 ours(key);
            Bytes cipher(32), back(32);
            ours.EncryptBlock(block.data(), cipher.data());
            EXPECT_EQ(cipher, Mcrypt(true, "ecb", key, {}, block));
            ours.DecryptBlock(cipher.data(), back.data());
            EXPECT_EQ(back, block);
        }
    }
}

TEST(Rijndael256, AllZeroKeyAndBlockMatchLibmcrypt) {
    const Bytes zeros(32, 0);
    const Rijndael256 ours(Bytes(16, 0));
    Bytes cipher(32);
    ours.EncryptBlock(zeros.data(), cipher.data());
    EXPECT_EQ(cipher, Mcrypt(true, "ecb", Bytes(16, 0), {}, zeros));
    EXPECT_NE(cipher, zeros);
}

TEST(Rijndael256, CbcMatchesLibmcryptOverManyBlocks) {
    // Zero blocks check that empty input gives empty output, and one block that the vector is
    // applied. From two blocks on, the chaining from each cipher block to the next is tested as
    // well.
    for (size_t blocks : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{64}}) {
        SCOPED_TRACE(blocks);
        const Bytes key = Pseudorandom(16, static_cast<uint32_t>(blocks) + 3);
        const Bytes iv = Pseudorandom(32, static_cast<uint32_t>(blocks) + 11);
        const Bytes plain = Pseudorandom(blocks * 32, static_cast<uint32_t>(blocks) + 19);
        const Rijndael256 ours(key);
        // The vector's type fixes its length at 32, so a pointer and a count are needed to build
        // it from a Bytes. The span only refers to iv, which must therefore live as long as the
        // calls that use it.
        const std::span<const unsigned char, 32> ivSpan(iv.data(), 32);
        Bytes cipher(plain.size());
        ours.EncryptCbc(ivSpan, plain, cipher);
        EXPECT_EQ(cipher, Mcrypt(true, "cbc", key, iv, plain));
        Bytes back(cipher.size());
        ours.DecryptCbc(ivSpan, cipher, back);
        EXPECT_EQ(back, plain);
    }
}

TEST(Rijndael256, CbcWorksInPlace) {
    const Bytes key = Pseudorandom(16, 5), iv = Pseudorandom(32, 6), plain = Pseudorandom(96, 7);
    const Rijndael256 ours(key);
    const std::span<const unsigned char, 32> ivSpan(iv.data(), 32);
    Bytes buffer = plain;
    ours.EncryptCbc(ivSpan, buffer, buffer);
    EXPECT_EQ(buffer, Mcrypt(true, "cbc", key, iv, plain));
    // In CBC each plain block depends on the cipher block before it. With one buffer for input and
    // output, decryption must keep that block before overwriting it, or the blocks after the first
    // come out wrong.
    ours.DecryptCbc(ivSpan, buffer, buffer);
    EXPECT_EQ(buffer, plain);
}

TEST(Rijndael256, RefusesBadKeysAndPartialBlocks) {
    // Lengths on either side of the valid 16, 24 and 32, and also 20, which is a whole number of
    // 4-byte words but still refused.
    for (size_t keySize : {size_t{0}, size_t{15}, size_t{17}, size_t{20}, size_t{33}}) {
        EXPECT_THROW(Rijndael256(Bytes(keySize, 1)), std::invalid_argument) << keySize;
    }
    const Rijndael256 ours(Bytes(16, 1));
    const Bytes iv(32, 0);
    const std::span<const unsigned char, 32> ivSpan(iv.data(), 32);
    Bytes odd(33), out33(33), out32(32);
    EXPECT_THROW(ours.EncryptCbc(ivSpan, odd, out33), std::invalid_argument);
    EXPECT_THROW(ours.DecryptCbc(ivSpan, odd, out33), std::invalid_argument);
    // Here the input is a valid two blocks, so it is the 32-byte output, too small for 64, that
    // must be refused.
    EXPECT_THROW(ours.EncryptCbc(ivSpan, Bytes(64), out32), std::invalid_argument);
}

// ---- Rijndael-256: the table path and the AES-instruction path ----

namespace {

using Path = Rijndael256::Path;

// The paths this processor can run; the instruction path only where it has the instructions.
std::vector<Path> RunnablePaths() {
    std::vector<Path> paths{Path::Tables};
    // Asks for the instruction path and reads back which one the object took. An object on a
    // processor without the instructions reports another path instead of failing, so asking alone
    // proves nothing.
    if (Rijndael256(Bytes(16, 0), Path::Instructions).path() == Path::Instructions) paths.push_back(Path::Instructions);
    return paths;
}

const char* NameOf(Path path) { return path == Path::Tables ? "tables" : "instructions"; }

}  // namespace

TEST(Rijndael256Paths, EachPathMatchesLibmcryptBlockAndCbc) {
    for (Path path : RunnablePaths()) {
        for (size_t keySize : {size_t{16}, size_t{24}, size_t{32}}) {
            // 9 blocks: two runs of the interleaved decryption and a single block after them.
            for (size_t blocks : {size_t{1}, size_t{3}, size_t{4}, size_t{9}}) {
                SCOPED_TRACE(std::string(NameOf(path)) + " key " + std::to_string(keySize) + " blocks " +
                             std::to_string(blocks));
                const auto seed = static_cast<uint32_t>(keySize * 100 + blocks);
                const Bytes key = Pseudorandom(keySize, seed), iv = Pseudorandom(32, seed + 1);
                const Bytes plain = Pseudorandom(blocks * 32, seed + 2);
                const Rijndael256 ours(key, path);
                // Stops the test if the object took another path than the one requested; otherwise
                // a pass could be credited to code that never ran.
                ASSERT_EQ(ours.path(), path);

                Bytes block(32), back(32);
                ours.EncryptBlock(plain.data(), block.data());
                // Only the first 32 bytes of plain go through the single-block calls, however many
                // blocks the case has; the CBC part below uses them all.
                EXPECT_EQ(block, Mcrypt(true, "ecb", key, {}, Bytes(plain.begin(), plain.begin() + 32)));
                ours.DecryptBlock(block.data(), back.data());
                EXPECT_EQ(back, Bytes(plain.begin(), plain.begin() + 32));

                const std::span<const unsigned char, 32> ivSpan(iv.data(), 32);
                Bytes buffer = plain;
                ours.EncryptCbc(ivSpan, buffer, buffer);
                EXPECT_EQ(buffer, Mcrypt(true, "cbc", key, iv, plain));
                // Kept before the buffer is deciphered in place, so that libmcrypt can open our
                // cipher text as well. This checks the opposite direction to the comparison above.
                const Bytes cipher = buffer;
                ours.DecryptCbc(ivSpan, buffer, buffer);
                EXPECT_EQ(buffer, plain);
                EXPECT_EQ(Mcrypt(false, "cbc", key, iv, cipher), plain);
            }
        }
    }
}

TEST(Rijndael256Paths, InstructionsAgreeWithTablesOnRandomData) {
    if (RunnablePaths().size() < 2) GTEST_SKIP() << "this processor has no AES instructions";
    // The seed is fixed and the C++ standard defines this generator's sequence, so a trial number
    // in a failure names the same key, vector and data on the next run. Adding or reordering draws
    // changes all the trials after them.
    std::mt19937 random(20261228);
    const auto randomBytes = [&](size_t n) {
        Bytes b(n);
        for (auto& c : b) c = static_cast<unsigned char>(random());
        return b;
    };
    for (int trial = 0; trial < 60; ++trial) {
        // Gives 16, 24 or 32 bytes. The block count below runs from 0 to 18, so runs of four
        // interleaved blocks are met with each possible remainder, for instance 18 = 4 * 4 + 2.
        const size_t keySize = size_t{16} + 8 * (random() % 3);
        const size_t blocks = random() % 19;
        SCOPED_TRACE("trial " + std::to_string(trial) + " key " + std::to_string(keySize) + " blocks " +
                     std::to_string(blocks));
        const Bytes key = randomBytes(keySize), iv = randomBytes(32), data = randomBytes(blocks * 32);
        const Rijndael256 tables(key, Path::Tables), instructions(key, Path::Instructions);
        const std::span<const unsigned char, 32> ivSpan(iv.data(), 32);
        Bytes byTables(data.size()), byInstructions(data.size());
        tables.EncryptCbc(ivSpan, data, byTables);
        instructions.EncryptCbc(ivSpan, data, byInstructions);
        EXPECT_EQ(byInstructions, byTables);
        // Random bytes read as cipher text: decryption must agree on any input, not only its own.
        tables.DecryptCbc(ivSpan, data, byTables);
        instructions.DecryptCbc(ivSpan, data, byInstructions);
        EXPECT_EQ(byInstructions, byTables);
    }
}

// ---- Crypt: the container ----

TEST(Crypt, ContainerLengthFollowsTheBlocks) {
    struct Case {
        size_t textBytes;
        size_t containerBytes;
    };
    // The size is 48 bytes plus 32 for each started block of text: 33 bytes need two blocks, so 48
    // + 64 = 112. A text of exactly 32 bytes stays at 80, as a full block gets no padding block.
    const Case cases[] = {{0, 48}, {1, 80}, {31, 80}, {32, 80}, {33, 112}, {64, 112}, {65, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textBytes);
        const std::string enciphered = Crypt::Encrypt("key", std::string(c.textBytes, 'q'));
        EXPECT_EQ(ReferenceUnbase64(enciphered).size(), c.containerBytes);
        // Base64 writes four characters for each started group of three bytes, so 80 bytes give 27
        // groups and 108 characters.
        EXPECT_EQ(enciphered.size(), (c.containerBytes + 2) / 3 * 4);
    }
    EXPECT_EQ(Crypt::Encrypt("key", "").size(), 64u);
    EXPECT_EQ(Crypt::Decrypt("key", Crypt::Encrypt("key", "")), "");
}

TEST(Crypt, OutputIsStandardBase64WithoutLineBreaks) {
    const std::string enciphered = Crypt::Encrypt("key", std::string(500, 'w'));
    for (char c : enciphered) {
        // Only the standard signs '+' and '/' are allowed beside letters, digits and '='. A line
        // break fails too, which matters because Decrypt refuses text with one in it.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        ASSERT_TRUE(ok) << static_cast<int>(c);
    }
}

TEST(Crypt, EveryRunDrawsNewSaltAndVector) {
    const std::string text = "coin=100";
    const std::string a = Crypt::Encrypt("key", text);
    const std::string b = Crypt::Encrypt("key", text);
    EXPECT_NE(a, b);
    const Bytes ca = ReferenceUnbase64(a), cb = ReferenceUnbase64(b);
    // Salt and vector are compared separately, since a difference in either one alone would
    // already make the two texts unequal. They are drawn at random, but a chance match of even the
    // 16 salt bytes is 1 in 2^128.
    EXPECT_NE(Bytes(ca.begin(), ca.begin() + 16), Bytes(cb.begin(), cb.begin() + 16));
    EXPECT_NE(Bytes(ca.begin() + 16, ca.begin() + 48), Bytes(cb.begin() + 16, cb.begin() + 48));
    EXPECT_EQ(Crypt::Decrypt("key", a), text);
    EXPECT_EQ(Crypt::Decrypt("key", b), text);
}

TEST(Crypt, RoundTripsSampleTexts) {
    for (const std::string& text : SampleTexts()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Crypt::Decrypt("パスフレーズ", Crypt::Encrypt("パスフレーズ", text)), text);
    }
}

TEST(Crypt, LibmcryptContainersDecipherWithOurs) {
    uint32_t seed = 100;
    for (const std::string& text : SampleTexts()) {
        SCOPED_TRACE(text);
        // The counter moves on for both, so each sample gets its own salt and vector, and the two
        // never share a seed.
        const Bytes salt = Pseudorandom(16, ++seed), iv = Pseudorandom(32, ++seed);
        // The key goes into the derivation as 32 characters of text; it is not read as hex into 16
        // bytes.
        const std::string keyText = "d41d8cd98f00b204e9800998ecf8427e";
        EXPECT_EQ(Crypt::Decrypt(keyText, ReferenceContainer(keyText, BytesOf(text), salt, iv)), text);
    }
}

TEST(Crypt, OurContainersDecipherWithLibmcrypt) {
    for (const std::string& text : SampleTexts()) {
        SCOPED_TRACE(text);
        const std::string keyText = "鍵のテキスト";
        Bytes plain = ReferenceOpen(keyText, Crypt::Encrypt(keyText, text));
        // A fatal check, because the iterator below starts at text.size() and would lie outside
        // the buffer if the deciphered bytes were fewer than the text. A 33-byte text must give 64
        // bytes here.
        ASSERT_EQ(plain.size(), (text.size() + 31) / 32 * 32);
        // The padding is zero bytes only.
        EXPECT_TRUE(std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(text.size()), plain.end(),
                                [](unsigned char c) { return c == 0; }));
        plain.resize(text.size());
        EXPECT_EQ(TextOf(plain), text);
    }
}

TEST(Crypt, DecryptTrimsNulAtBothEndsWhileTheHandleKeepsThePadding) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Lengths are given explicitly, since a string built from the bare literal would end at its
    // first NUL. The NUL between a and b must survive: only the ends are trimmed, and a text of
    // nothing but NULs becomes empty.
    const Case cases[] = {
        {std::string("abc\0\0", 5), "abc"},
        {std::string("\0\0abc", 5), "abc"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {std::string(40, '\0'), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypt::Decrypt("k", Crypt::Encrypt("k", c.text)), c.expected);
    }
    const auto handle = Driver::Create();
    // The handle returns whole blocks: two characters and 30 zero bytes make 32. Trimming is thus
    // done by Crypt::Decrypt on top of it, and code that calls the handle directly has to deal
    // with the zeros itself.
    EXPECT_EQ(handle->Decrypt("k", handle->Encrypt("k", "ab")), "ab" + std::string(30, '\0'));
}

TEST(Crypt, InvalidUtf8BecomesReplacementCharacter) {
    // The byte 0xFF cannot occur in UTF-8, so it alone is replaced, and the letters on both sides
    // stay. The reference container lets the test place such bytes directly.
    const std::string container = ReferenceContainer("k", {0x61, 0xFF, 0x62}, Pseudorandom(16, 1), Pseudorandom(32, 2));
    EXPECT_EQ(Crypt::Decrypt("k", container),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Crypt, WrongKeyGivesGarbleWithoutError) {
    const std::string text = "coin=12345\nname=もも";
    const std::string enciphered = Crypt::Encrypt("right", text);
    std::string garbled;
    // Zero padding in CBC carries no check value, so a wrong key just yields other bytes. A caller
    // cannot learn from the lack of an exception that the key was right.
    EXPECT_NO_THROW(garbled = Crypt::Decrypt("wrong", enciphered));
    EXPECT_NE(garbled, text);
}

TEST(Crypt, MalformedInputRaisesAnError) {
    struct Case {
        std::string input;
        std::string message;
    };
    const std::string notBase64 = "The enciphered text is not Base64.";
    const std::string tooShort = "The enciphered text is shorter than 48 bytes.";
    const std::string notBlocks = "The cipher text is not a whole number of 32-byte blocks.";
    // The cases show the order of the checks: Base64 first, then the 48-byte minimum, then whole
    // blocks. An empty string is valid Base64 for no bytes, so it counts as too short, while 49
    // bytes pass the minimum and leave one stray byte.
    const Case cases[] = {
        {"@@@@", notBase64},
        {"abc", notBase64},
        {ReferenceBase64(Bytes(48)) + "\n", notBase64},
        {"YW J j", notBase64},
        {"", tooShort},
        {ReferenceBase64(Bytes(47)), tooShort},
        {ReferenceBase64(Bytes(49)), notBlocks},
        {ReferenceBase64(Bytes(48 + 31)), notBlocks},
        {ReferenceBase64(Bytes(48 + 33)), notBlocks},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThrownBy([&] { Crypt::Decrypt("key", c.input); }), c.message) << c.input;
    }
}

TEST(Crypt, HandleIsMadeOnceAndKept) {
    // Makes sure the handle exists before its address is taken, because this test may run alone or
    // before the others. The later calls must then find the same object.
    Crypt::GetHash("");
    ASSERT_TRUE(Crypt::handle);
    const CryptRijndaelHandle* first = Crypt::handle.get();
    Crypt::Decrypt("k", Crypt::Encrypt("k", "x"));
    EXPECT_EQ(Crypt::handle.get(), first);
}

TEST(Crypt, GetHashMatchesTheMd5TestSuite) {
    struct Case {
        std::string text;
        std::string hash;
    };
    // The 62-character text needs a second 64-byte block because MD5 adds a marker byte and an
    // 8-byte length: 62 + 1 + 8 = 71. The last text has 80 bytes and is longer than one block by
    // itself.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Crypt::GetHash(c.text), c.hash) << c.text;
}

TEST(Crypt, GetHashReadsUtf8Bytes) {
    // The hash of the three bytes of "あ" in UTF-8, not of any 16-bit form.
    unsigned char digest[16];
    unsigned int size = 0;
    const std::string a = "あ";
    ASSERT_EQ(EVP_Digest(a.data(), a.size(), digest, &size, EVP_md5(), nullptr), 1);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        static constexpr char kHex[] = "0123456789abcdef";
        // The high half of the byte comes first, in lower case, so 0xD4 is written as "d4".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    EXPECT_EQ(Crypt::GetHash(a), hex);
}

TEST(Pbkdf2, MatchesTheHmacSha1TestVectors) {
    // The vector with 16,777,216 iterations is left out: it takes seconds.
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::string derived;
    };
    // The 25-byte result needs a second 20-byte digest block, of which five bytes are used, and
    // the 16-byte one cuts the first block short. Explicit lengths keep the NULs inside the last
    // password and salt.
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const Bytes expected = Hex(c.derived);
        // The length of the expected bytes is also the length asked for, so a new vector needs no
        // separate size.
        EXPECT_EQ(Pbkdf2::HmacSha1(c.password, BytesOf(c.salt), c.iterations, expected.size()), expected);
    }
}

TEST(Pbkdf2, Sha1AgreesWithTheLibrarysGenericDerivationOnRandomInputs) {
    // Passwords on both sides of the 64-byte block (longer ones are hashed first), empty salts,
    // one iteration and many, and lengths that end inside, at and past a 20-byte digest.
    std::mt19937 rng(20261228);
    const size_t passwordSizes[] = {0, 1, 16, 63, 64, 65, 130};
    const size_t saltSizes[] = {0, 1, 16, 55, 56, 64, 100};
    const int iterationCounts[] = {1, 2, 3, 1000};
    const size_t lengths[] = {1, 19, 20, 21, 32, 40, 41, 64};
    int cases = 0;
    for (const size_t p : passwordSizes)
        for (const size_t s : saltSizes)
            for (const int n : iterationCounts) {
                std::string password(p, '\0');
                for (char& c : password) c = static_cast<char>(rng());
                Bytes salt(s);
                for (unsigned char& c : salt) c = static_cast<unsigned char>(rng());
                // The lengths are taken in turn instead of forming a fourth loop: 7 * 7 * 4 gives
                // 196 cases, where trying all eight lengths each time would make 1,568.
                const size_t length = lengths[cases++ % std::size(lengths)];
                Bytes expected(length);
                // An empty vector's data() may be null, so an empty salt is passed as the address
                // of a real byte with length 0.
                const unsigned char none = 0;
                ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(p), s ? salt.data() : &none,
                                            static_cast<int>(s), n, EVP_sha1(), static_cast<int>(length),
                                            expected.data()),
                          1);
                EXPECT_EQ(Pbkdf2::HmacSha1(password, salt, n, length), expected)
                    << "password " << p << " salt " << s << " iterations " << n << " length " << length;
            }
}

TEST(Pbkdf2, RefusesNoIterations) {
    EXPECT_THROW(Pbkdf2::HmacSha1("p", BytesOf("s"), 0, 16), std::invalid_argument);
    // Asking for zero bytes is valid and gives an empty result; only the iteration count is
    // refused.
    EXPECT_TRUE(Pbkdf2::HmacSha1("p", BytesOf("s"), 1, 0).empty());
}

// ---- CryptAes ----

TEST(CryptAes, SetParamTakesTheModesKeySize) {
    struct Case {
        CryptAes::Mode mode;
        int bits;
    };
    const Case cases[] = {
        {CryptAes::Mode::AES_128_CBC, 128}, {CryptAes::Mode::AES_192_CBC, 192}, {CryptAes::Mode::AES_256_CBC, 256}};
    for (const Case& c : cases) {
        CryptAes::AesCipher aes;
        CryptAes::setParam(aes, c.mode);
        EXPECT_TRUE(aes.cbc);
        EXPECT_EQ(aes.keySize, c.bits);
    }
    // Pins the numeric values, so that inserting or reordering a mode shows up here even if the
    // code using the names still compiles.
    EXPECT_EQ(static_cast<int>(CryptAes::Mode::AES_128_CBC), 0);
    EXPECT_EQ(static_cast<int>(CryptAes::Mode::AES_192_CBC), 1);
    EXPECT_EQ(static_cast<int>(CryptAes::Mode::AES_256_CBC), 2);
    // The value 3 belongs to no mode. The fields start as false and 77, which no valid mode sets,
    // so a write by setParam would be noticed.
    CryptAes::AesCipher untouched{false, 77};
    CryptAes::setParam(untouched, static_cast<CryptAes::Mode>(3));
    EXPECT_FALSE(untouched.cbc);
    EXPECT_EQ(untouched.keySize, 77);
}

TEST(CryptAes, Base64UrlReplacesTheThreeSigns) {
    struct Case {
        Bytes bytes;
        std::string text;
    };
    // The bytes FB FF are "+/8=" in standard Base64. With '-' for '+', '_' for '/' and '.' for
    // '=', they become "-_8.".
    const Case cases[] = {
        {{0xFB, 0xFF}, "-_8."}, {{0xFB, 0xEF}, "--8."}, {{0xFF, 0xFF, 0xFF}, "____"}, {{0x61}, "YQ.."}, {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CryptAes::toBase64UrlString(c.bytes), c.text);
        EXPECT_EQ(CryptAes::fromBase64UrlString(c.text), c.bytes) << c.text;
    }
    // The padding sign is required: three characters without the final '.' are refused, just like
    // a sign outside the alphabet.
    EXPECT_THROW(CryptAes::fromBase64UrlString("-_8"), std::runtime_error);
    EXPECT_THROW(CryptAes::fromBase64UrlString("-_8*"), std::runtime_error);
}

TEST(CryptAes, MatchesTheCbcReferenceVectorsForEachKeyLength) {
    // First block of the CBC examples for AES-128, -192 and -256; the padding block follows.
    struct Case {
        std::string key;
        CryptAes::Mode mode;
        std::string firstBlock;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", CryptAes::Mode::AES_128_CBC, "7649abac8119b246cee98e9b12e9197d"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", CryptAes::Mode::AES_192_CBC,
         "4f021db243bc633d7178183a9fa071e8"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", CryptAes::Mode::AES_256_CBC,
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto cipher = CryptAes::EncryptBytes(plain, Hex(c.key), iv, c.mode);
        ASSERT_TRUE(cipher.has_value());
        // The 16 plain bytes fill their block, so the padding takes a whole block of its own, 16 +
        // 16 = 32. In CBC the first cipher block does not depend on what follows, so it can be
        // compared with the vector alone.
        ASSERT_EQ(cipher->size(), 32u);
        EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), Hex(c.firstBlock));
        const auto back = CryptAes::DecryptBytes(*cipher, Hex(c.key), iv, c.mode);
        ASSERT_TRUE(back.has_value());
        // DecryptBytes returns as many bytes as the cipher text has, with zeros where the padding
        // was: here 16 plain bytes and 16 zeros.
        EXPECT_EQ(*back, [&] {
            Bytes b = plain;
            b.resize(32, 0);
            return b;
        }());
    }
}

TEST(CryptAes, TheKeyLengthDecidesTheVariantNotTheMode) {
    // A 32-byte key selects AES-256 whatever the mode says, so the two cipher texts are equal and
    // a third mode still opens them. A caller must choose the key's length, not the mode, to
    // change the variant.
    const Bytes key = Pseudorandom(32, 9), iv = Pseudorandom(16, 10);
    const Bytes a = CryptAes::encryptAes("text", key, iv, CryptAes::Mode::AES_128_CBC);
    const Bytes b = CryptAes::encryptAes("text", key, iv, CryptAes::Mode::AES_256_CBC);
    EXPECT_EQ(a, b);
    EXPECT_EQ(CryptAes::decryptAes(a, key, iv, CryptAes::Mode::AES_192_CBC), "text");
}

TEST(CryptAes, TextRoutinesPadAndRoundTrip) {
    const std::string key = "0123456789abcdef0123456789abcdef", iv = "fedcba9876543210";
    struct Case {
        std::string text;
        size_t cipherBytes;
    };
    // At least one padding byte is always added, so 15 bytes stay in one block while 16 need two.
    // The Japanese text has 8 characters of 3 bytes, 24 in all, and is padded to 32.
    const Case cases[] = {{"", 16}, {std::string(15, 'a'), 16}, {std::string(16, 'a'), 32}, {"ハムスターの名前", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes cipher = CryptAes::encryptAes(c.text, key, iv, CryptAes::Mode::AES_256_CBC);
        EXPECT_EQ(cipher.size(), c.cipherBytes);
        // Key and vector as texts are their UTF-8 bytes.
        EXPECT_EQ(cipher, CryptAes::encryptAes(c.text, BytesOf(key), BytesOf(iv), CryptAes::Mode::AES_256_CBC));
        EXPECT_EQ(CryptAes::decryptAes(cipher, key, iv, CryptAes::Mode::AES_256_CBC), c.text);
    }
    // Enciphers raw bytes that end in a lead byte without its continuation. The text routine must
    // turn that cut-off byte into the replacement character when it deciphers them.
    const Bytes cipher = *CryptAes::EncryptBytes({0x61, 0xC3}, BytesOf(key), BytesOf(iv), CryptAes::Mode::AES_256_CBC);
    EXPECT_EQ(CryptAes::decryptAes(cipher, key, iv, CryptAes::Mode::AES_256_CBC), "a\xEF\xBF\xBD");
}

TEST(CryptAes, TextRoutinesPassErrorsOn) {
    const Bytes key(16, 1), iv(16, 2);
    const auto mode = CryptAes::Mode::AES_128_CBC;
    EXPECT_EQ(ThrownBy([&] { CryptAes::encryptAes("x", Bytes(15, 1), iv, mode); }),
              "The AES key must have 16, 24 or 32 bytes.");
    // The AES vector has one 16-byte block; the 32-byte size used by the Rijndael-256 container is
    // refused here.
    EXPECT_EQ(ThrownBy([&] { CryptAes::encryptAes("x", key, Bytes(32, 2), mode); }),
              "The AES initialisation vector must have 16 bytes.");
    EXPECT_EQ(ThrownBy([&] { CryptAes::decryptAes(Bytes(17, 0), key, iv, mode); }),
              "The cipher bytes are not a whole, non-zero number of 16-byte blocks.");
    // A wrong key almost never leaves a valid padding; this pair of keys does not.
    const Bytes cipher = CryptAes::encryptAes("secret text", key, iv, mode);
    EXPECT_EQ(ThrownBy([&] { CryptAes::decryptAes(cipher, Bytes(16, 3), iv, mode); }),
              "The padding of the deciphered bytes is invalid.");
}

// Gathers the engine's Error lines for the byte routines, which log a failure and return an empty
// optional. The text routines throw instead, so their tests do without this fixture.
class CryptAesLog : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    std::vector<std::string> m_errors;
};

TEST_F(CryptAesLog, DecryptBytesFillsTheCipherLengthWithZeros) {
    const Bytes key = Pseudorandom(16, 1), iv = Pseudorandom(16, 2);
    const Bytes plain = {1, 2, 3, 4, 5};
    const auto cipher = CryptAes::EncryptBytes(plain, key, iv, CryptAes::Mode::AES_128_CBC);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 16u);
    const auto back = CryptAes::DecryptBytes(*cipher, key, iv, CryptAes::Mode::AES_128_CBC);
    ASSERT_TRUE(back.has_value());
    // Five plain bytes and eleven zeros fill the 16-byte cipher length. The result no longer tells
    // where the data ended, so a caller that needs the exact length must keep it separately.
    EXPECT_EQ(*back, (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(CryptAesLog, ByteRoutinesLogTheirErrorsAndGiveNothing) {
    const Bytes secretKey = BytesOf("SECRET-KEY-1234!"), iv(16, 0);
    const auto mode = CryptAes::Mode::AES_128_CBC;

    EXPECT_FALSE(CryptAes::EncryptBytes({1, 2, 3}, Bytes(10, 1), iv, mode).has_value());
    EXPECT_FALSE(CryptAes::DecryptBytes(Bytes(20, 0), secretKey, iv, mode).has_value());
    // This call succeeds and must add no line; the count of three below covers only the two
    // refusals above and the wrong key after it.
    const Bytes cipher = *CryptAes::EncryptBytes(BytesOf("plain"), secretKey, iv, mode);
    EXPECT_FALSE(CryptAes::DecryptBytes(cipher, BytesOf("OTHER-KEY-56789!"), iv, mode).has_value());

    // Fatal, because the lines are read by index below. Their order follows the three failing
    // calls.
    ASSERT_EQ(m_errors.size(), 3u);
    EXPECT_EQ(m_errors[0], "暗号化に失敗しました CryptAes.EncryptBytes - The AES key must have 16, 24 or 32 bytes.");
    EXPECT_EQ(m_errors[1],
              "復号化に失敗しました CryptAes.DecryptBytes - The cipher bytes are not a whole, non-zero number of "
              "16-byte blocks.");
    EXPECT_EQ(m_errors[2],
              "復号化に失敗しました CryptAes.DecryptBytes - The padding of the deciphered bytes is invalid.");
    // Log lines may name the routine and the cause, but must not contain the key or the plain
    // text. The test values hold the words "SECRET" and "plain" so that a leak can be found by
    // searching.
    for (const std::string& line : m_errors) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos);
        EXPECT_EQ(line.find("plain"), std::string::npos);
    }
}

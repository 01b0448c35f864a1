// The additive log scramble: block layout, key and pepper, round trips, every decode fault, and
// cutting into marked pieces and joining them from a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ThrownBy.h"
#include "util/Base64.h"
#include "util/EncriptSimpleUtil.h"
#include "util/Utf16.h"
#include "tests/support/Numbered.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Written out instead of taken from EncriptSimpleUtil, so that a changed built-in default fails
// these tests.
const std::string kPepper = "ひまわりのたねかご";

// Scrambles raw bytes the way Encript does, so malformed sequences can be fed to Decript.
std::string Scramble(Bytes data, const std::string& pwd) {
    // Adds neither header nor filler: the caller passes the complete block, which is how wrong
    // lengths and odd sizes reach Decript. The eight key bytes repeat for every block.
    const Bytes key = EncriptSimpleUtil::Key(pwd);
    for (size_t i = 0; i < data.size(); ++i) data[i] = EncriptSimpleUtil::add(data[i], key[i % 8]);
    return Base64::Encode(data);
}

Bytes Header(uint64_t length) {
    Bytes h;
    for (int i = 0; i < 8; ++i, length >>= 8) h.push_back(static_cast<unsigned char>(length & 0xFF));
    return h;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(EncriptSimpleUtil, PepperIsNineKana) {
    EXPECT_EQ(EncriptSimpleUtil::kDefaultPepper, kPepper);
    EXPECT_EQ(kPepper.size(), 27u);
    EXPECT_EQ(Utf16::Length(kPepper), 9u);
    EXPECT_EQ(EncriptSimpleUtil::Pepper(), kPepper);
}

// The key is cut by bytes, not characters: "ハム" has six, so the first two bytes of the pepper's
// first kana fill it up. From eight password bytes on, the pepper has no room left.
TEST(EncriptSimpleUtil, KeyIsTheFirstEightBytesOfPasswordAndPepper) {
    struct Case {
        std::string pwd;
        std::string expected;
    } const cases[] = {
        {"", kPepper.substr(0, 8)}, {"qxvz", "qxvz" + kPepper.substr(0, 4)}, {"abcdefgh", "abcdefgh"},
        {"abcdefghij", "abcdefgh"}, {"ハム", "ハム" + kPepper.substr(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pwd);
        EXPECT_EQ(EncriptSimpleUtil::Key(c.pwd), Bytes(c.expected.begin(), c.expected.end()));
    }
}

TEST(EncriptSimpleUtil, AddWrapsAround) {
    EXPECT_EQ(EncriptSimpleUtil::add(0x41, 0x61), 0xA2);
    EXPECT_EQ(EncriptSimpleUtil::add(0xAA, 0x62), 0x0C);
    EXPECT_EQ(EncriptSimpleUtil::add(0xFF, 0x01), 0x00);
}

// Empty and missing stay distinct in both directions; empty text does not become a block with
// length 0.
TEST(EncriptSimpleUtil, EmptyAndMissingTextsComeBackUnchanged) {
    EXPECT_EQ(EncriptSimpleUtil::Encript(std::string(), "pw"), std::string());
    EXPECT_EQ(EncriptSimpleUtil::Encript(std::nullopt, "pw"), std::nullopt);
    EXPECT_EQ(EncriptSimpleUtil::Decript(std::string(), "pw"), std::string());
    EXPECT_EQ(EncriptSimpleUtil::Decript(std::nullopt, "pw"), std::nullopt);
}

TEST(EncriptSimpleUtil, BlockLayoutOfOneCharacter) {
    // Header 1, the letter, seven filler bytes, each plus the key "abcdefgh".
    const auto code = EncriptSimpleUtil::Encript(std::string("A"), "abcdefgh");
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->size(), 24u);
    // The header byte 1 plus 'a' (0x61) gives 0x62, and the seven zero bytes after it leave the
    // key bytes b to h as they are. 'A' gives 0x41 + 0x61 = 0xA2, and the first filler byte 0xAA
    // plus 'b' wraps to 0x0C.
    const Bytes expected = {0x62, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
                            0xA2, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12};
    EXPECT_EQ(Base64::Decode(*code), expected);
}

// The size is the 8-byte header plus the UTF-8 length rounded up to a multiple of 8. One kana has
// 3 bytes and takes 5 of filler, so 16 in all.
TEST(EncriptSimpleUtil, SizesFollowTheUtf8Length) {
    struct Case {
        std::string text;
        size_t bytes;
    } const cases[] = {
        {"x", 16},  {"12345678", 16}, {"123456789", 24}, {"ハムス", 24},  // 9 bytes of UTF-8: 8 + 9 + 7 filler
        {"ハ", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = Base64::Decode(*EncriptSimpleUtil::Encript(c.text, "pw"));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), c.bytes);
    }
}

TEST(EncriptSimpleUtil, EightBytesTakeNoFiller) {
    // A full last block is not followed by a block of filler, because the header already tells
    // where the text ends.
    const Bytes plain = {8, 0, 0, 0, 0, 0, 0, 0, '1', '2', '3', '4', '5', '6', '7', '8'};
    EXPECT_EQ(*EncriptSimpleUtil::Encript(std::string("12345678"), "pw"), Scramble(plain, "pw"));
}

TEST(EncriptSimpleUtil, RoundTrips) {
    // The last text passes its length 10 explicitly, since a plain C string would end at the nul.
    const std::string texts[] = {
        "a",
        "12345678",
        "coin=1000\nname=ハム太郎",
        "ジャンガリアンハムスター🐹",
        std::string(1000, 'z'),
        std::string("nul\0inside", 10),
    };
    const std::string passwords[] = {"", "qxvz", "パスワード", "a much longer password"};
    for (const auto& pwd : passwords)
        for (const auto& t : texts) {
            SCOPED_TRACE(pwd + " / " + t.substr(0, 20));
            EXPECT_EQ(EncriptSimpleUtil::Decript(EncriptSimpleUtil::Encript(t, pwd), pwd), t);
        }
}

TEST(EncriptSimpleUtil, InvalidUtf8IsRepairedBeforeScrambling) {
    // The literal is split because a hex escape takes every hex digit that follows, so the B would
    // join it. The byte 0xFE never occurs in UTF-8 and comes back as U+FFFD.
    const std::string broken =
        "A\xFE"
        "B";
    EXPECT_EQ(EncriptSimpleUtil::Decript(EncriptSimpleUtil::Encript(broken, "pw"), "pw"),
              "A\xEF\xBF\xBD"
              "B");
}

TEST(EncriptSimpleUtil, PasswordsSharingEightBytesScrambleAlike) {
    const std::string text = "same key, same scramble";
    EXPECT_EQ(EncriptSimpleUtil::Encript(text, "abcdefgh"), EncriptSimpleUtil::Encript(text, "abcdefgh-and-more"));
    EXPECT_EQ(EncriptSimpleUtil::Decript(EncriptSimpleUtil::Encript(text, "abcdefgh"), "abcdefghXYZ"), text);
    EXPECT_NE(EncriptSimpleUtil::Encript(text, "abcdefgh"), EncriptSimpleUtil::Encript(text, "abcdefgX"));
}

// The code holds no check of the password, so a wrong one shows only in its results. With "qxvy"
// the fourth key byte is one lower, the fourth length byte decodes to 1, and the length 22 becomes
// 16777238, far beyond the data.
TEST(EncriptSimpleUtil, AnotherPasswordFailsOrGivesOtherText) {
    const std::string text = "secret line of the log";
    const std::string code = *EncriptSimpleUtil::Encript(text, "qxvz");
    for (const std::string wrong : {"qxvy", "QXVZ", "zzzz", "qxvzqxvz"}) {
        SCOPED_TRACE(wrong);
        try {
            EXPECT_NE(EncriptSimpleUtil::Decript(code, wrong), text);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).front(), '{');
        }
    }
}

TEST(EncriptSimpleUtil, DecriptFaults) {
    const std::string pwd = "qxvz";
    // The message tells four faults apart: no Base64, a size that is not whole 8-byte blocks, a
    // length beyond the bytes after the header, and text that is not UTF-8. The 12-byte case holds
    // its one letter, yet fails on the size.
    struct Case {
        const char* what;
        std::string code;
        std::string error;
    } const cases[] = {
        {"no Base64", "not base64!", "{50EF4227-D441-414F-96DC-9C4B6FFE344D}"},
        {"no Base64 (length)", "QUJD=", "{50EF4227-D441-414F-96DC-9C4B6FFE344D}"},
        {"4 bytes", Scramble({1, 2, 3, 4}, pwd), "{9978748C-49A8-456E-AF2D-493BF607C783}"},
        {"12 bytes", Scramble(Concat(Header(1), {'a', 0xAA, 0xAA, 0xAA}), pwd),
         "{9978748C-49A8-456E-AF2D-493BF607C783}"},
        {"length beyond the data", Scramble(Header(1), pwd), "{591928FF-B424-4859-A059-5BD189CB8880}"},
        {"length 9 in one block", Scramble(Concat(Header(9), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), pwd),
         "{591928FF-B424-4859-A059-5BD189CB8880}"},
        {"largest length", Scramble(Concat(Header(UINT64_MAX), Bytes(8, 'x')), pwd),
         "{591928FF-B424-4859-A059-5BD189CB8880}"},
        {"no UTF-8", Scramble(Concat(Header(2), {0xFF, 0xFE, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}), pwd),
         "{460DDDD8-689B-4AF6-A1EF-0F80286B24AC}"},
        {"cut multi-byte character", Scramble(Concat(Header(2), {0xE3, 0x83, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}), pwd),
         "{460DDDD8-689B-4AF6-A1EF-0F80286B24AC}"},
    };
    // UINT64_MAX plus the header size wraps around to 7, so a length check that adds first would
    // let it pass. In the cut character, E3 83 is followed by the filler AA, which would complete
    // a valid kana; the UTF-8 check must therefore stop at the given length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThrownBy([&] { EncriptSimpleUtil::Decript(c.code, pwd); }), c.error);
    }
}

TEST(EncriptSimpleUtil, FillerAndExtraBlocksAreIgnored) {
    // The length decides; whatever follows it is not part of the text.
    const Bytes data = Concat(Header(2), {'o', 'k', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    EXPECT_EQ(EncriptSimpleUtil::Decript(Scramble(data, "pw"), "pw"), "ok");
    // A header alone with length 0 is accepted, although Encript does not produce it: it returns
    // empty text unchanged.
    EXPECT_EQ(EncriptSimpleUtil::Decript(Scramble(Header(0), "pw"), "pw"), "");
}

// ---- pieces ----

TEST(EncriptSimpleUtil, SplitTenByFourAndJoin) {
    const auto pieces = EncriptSimpleUtil::split_string(std::string("abcdefghij"), 4);
    ASSERT_TRUE(pieces.has_value());
    const std::vector<std::string> expected = {"0:vvv=abcd=vvv", "1:vvv=efgh=vvv", "2:vvv=ij=vvv"};
    EXPECT_EQ(*pieces, expected);
    std::string log;
    for (const auto& p : *pieces) log += "line " + p + "\n";
    EXPECT_EQ(EncriptSimpleUtil::collect_split_string(log), "abcdefghij");
}

TEST(EncriptSimpleUtil, SplitEdges) {
    EXPECT_EQ(EncriptSimpleUtil::split_string(std::nullopt, 4), std::nullopt);
    EXPECT_EQ(EncriptSimpleUtil::split_string(std::string(), 4), std::nullopt);
    EXPECT_THROW(EncriptSimpleUtil::split_string(std::string("abc"), 0), std::invalid_argument);
    // An exact multiple gives no empty piece at the end.
    EXPECT_EQ(*EncriptSimpleUtil::split_string(std::string("abcd"), 4), std::vector<std::string>{"0:vvv=abcd=vvv"});
    // Characters are 16-bit units: a kana is one, an emoji two and never cut apart.
    EXPECT_EQ(*EncriptSimpleUtil::split_string(std::string("ハムス"), 2),
              (std::vector<std::string>{"0:vvv=ハム=vvv", "1:vvv=ス=vvv"}));
    // 'a' and the emoji together would be three units, so the first piece closes after one and
    // stays below the size.
    EXPECT_EQ(*EncriptSimpleUtil::split_string(std::string("a🐹b"), 2),
              (std::vector<std::string>{"0:vvv=a=vvv", "1:vvv=🐹=vvv", "2:vvv=b=vvv"}));
    // Here the pair cannot fit, and the piece exceeds the size rather than splitting it.
    EXPECT_EQ(*EncriptSimpleUtil::split_string(std::string("🐹"), 1), std::vector<std::string>{"0:vvv=🐹=vvv"});
}

TEST(EncriptSimpleUtil, ScrambledLongTextSurvivesTheLog) {
    const std::string text = "ハムスターの記録 " + std::string(300, '#');
    // The text has 25 + 300 = 325 bytes; with 3 of filler and the header that is 336 bytes or 448
    // Base64 characters, hence nine pieces, the last of 48.
    const std::string code = *EncriptSimpleUtil::Encript(text, "qxvz");
    std::string log = "boot\n";
    const auto pieces = EncriptSimpleUtil::split_string(code, 50);
    ASSERT_TRUE(pieces.has_value());
    EXPECT_GT(pieces->size(), 1u);
    for (const auto& p : *pieces) log += "12.34 " + p + "\nother line\n";
    const auto joined = EncriptSimpleUtil::collect_split_string(log);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, code);
    EXPECT_EQ(EncriptSimpleUtil::Decript(joined, "qxvz"), text);
}

TEST(EncriptSimpleUtil, CollectWithoutPieceZeroIsNull) {
    // Capturing has to start before the call, and the output is compared exactly, trailing blank
    // included.
    testing::internal::CaptureStdout();
    EXPECT_EQ(EncriptSimpleUtil::collect_split_string("1:vvv=abc=vvv 2:vvv=def=vvv"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "notihing ");
}

// Each piece is searched for behind the one before it. In the second case the early 2 and 1:xx are
// passed over, then 1:ef is found after piece 0, giving "abef".
TEST(EncriptSimpleUtil, CollectStopsAtTheFirstMissingPiece) {
    struct Case {
        const char* log;
        const char* joined;
    } const cases[] = {
        {"0:vvv=ab=vvv 2:vvv=cd=vvv", "ab"},
        {"2:vvv=cd=vvv 1:vvv=xx=vvv 0:vvv=ab=vvv 1:vvv=ef=vvv", "abef"},  // pieces before piece 0 are skipped
        {"0:vvv==vvv=vvv", "=vvv"},                                       // a piece holds at least one character
        {"0:vvv=a\nb=vvv 0:vvv=ok=vvv", "ok"},                            // a piece does not span lines
        {"0:vvv=ab", ""},                                                 // no end marker: nothing joined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Wrapping the expected text makes "" a present but empty result, which is what a piece 0
        // without its end marker gives; it is not the nullopt of a log without piece 0.
        EXPECT_EQ(EncriptSimpleUtil::collect_split_string(c.log), std::optional<std::string>(c.joined));
    }
}

TEST(EncriptSimpleUtil, PiecesBeyondNinetyNineAreIgnored) {
    std::string log;
    std::string first100;
    // Writes 106 pieces, 0 to 105, of which the join takes the first hundred and ends after 99.
    for (int i = 0; i <= 105; ++i) {
        const std::string piece = Numbered("p", i) + ";";
        log += std::to_string(i) + ":vvv=" + piece + "=vvv\n";
        if (i < 100) first100 += piece;
    }
    EXPECT_EQ(EncriptSimpleUtil::collect_split_string(log), first100);
}

// ---- the pepper setting ----

class EncriptSimpleUtilSetting : public TestWorld {
protected:
    // A resources root of its own holding the given debug.ini text (none: no file).
    void UseSettings(const std::optional<std::string>& ini) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the root is switched to it.
        if (ini) std::ofstream(root + "/SettingIni/debug.ini") << *ini;
        engine().resources().SetRoot(root);
    }
};

TEST_F(EncriptSimpleUtilSetting, PackagedSettingHoldsTheDefaultPepper) {
    EXPECT_EQ(EncriptSimpleUtil::Pepper(), kPepper);
}

TEST_F(EncriptSimpleUtilSetting, MissingOrShortEntryFallsBackToTheDefault) {
    // Seven bytes are one too few, as an empty password takes all eight key bytes from the pepper.
    // The case without a file comes first, before a pass has written one.
    const std::optional<std::string> cases[] = {std::nullopt, "", "other=1\n", "log_scramble_pepper=\n",
                                                "log_scramble_pepper=1234567\n"};
    for (const auto& ini : cases) {
        UseSettings(ini);
        EXPECT_EQ(EncriptSimpleUtil::Pepper(), kPepper) << ini.value_or("(no file)");
    }
}

TEST_F(EncriptSimpleUtilSetting, TheSettingReplacesThePepper) {
    // Must be taken before UseSettings, because the pepper in force at the time of the call goes
    // into the code.
    const auto underDefault = EncriptSimpleUtil::Encript(std::string("text"), "qxvz");
    UseSettings("log_scramble_pepper=12345678\n");
    EXPECT_EQ(EncriptSimpleUtil::Key("qxvz"), (Bytes{'q', 'x', 'v', 'z', '1', '2', '3', '4'}));
    EXPECT_NE(EncriptSimpleUtil::Encript(std::string("text"), "qxvz"), underDefault);
    // With 8 password bytes the pepper plays no part.
    EXPECT_EQ(EncriptSimpleUtil::Key("abcdefgh"), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
}

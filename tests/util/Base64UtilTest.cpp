/*
 * Checks the Base64 text helpers in both directions: known pairs, absent input, malformed text and
 * bytes that are not UTF-8. The fixture listens to the engine's log and gathers the Error lines,
 * so a test can tell an empty result that is quiet from one that was reported.
 */
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "util/Base64Util.h"

namespace {

constexpr const char* kGuid = "{61B87125-78F9-4CDB-9C7A-DFA11C7FD40E}";

}  // namespace

// Error lines go to the engine's log while no error dialog exists.
class Base64UtilTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    std::vector<std::string> errors;
};

TEST_F(Base64UtilTest, EncodesUtf8Bytes) {
    struct Case {
        const char* text;
        const char* base64;
    };
    // One byte leaves two pad signs, two bytes leave one and three leave none.
    const Case cases[] = {
        {"a", "YQ=="},           {"ab", "YWI="}, {"abc", "YWJj"}, {"\xE6\x97\xA5\xE6\x9C\xAC", "5pel5pys"},  // 日本
        {"a=b,c\n", "YT1iLGMK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Util::Encode(std::string(c.text)), c.base64) << c.text;
        EXPECT_EQ(Base64Util::Decode(std::string(c.base64)), c.text) << c.base64;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Base64UtilTest, EmptyOrMissingGivesNone) {
    EXPECT_EQ(Base64Util::Encode(std::string()), std::nullopt);
    EXPECT_EQ(Base64Util::Encode(std::nullopt), std::nullopt);
    EXPECT_EQ(Base64Util::Decode(std::string()), std::nullopt);
    EXPECT_EQ(Base64Util::Decode(std::nullopt), std::nullopt);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Base64UtilTest, InvalidTextLogsTheLineAndGivesNone) {
    const char* invalid[] = {"YW!j", "YWJ", "Y===", "YQ==YQ==", " YWJj", "YW\nJj"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        // Emptied for each text, so the count of one below belongs to this text alone.
        errors.clear();
        EXPECT_EQ(Base64Util::Decode(std::string(text)), std::nullopt);
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can match only at the start, so a result of 0 means the line
        // begins with the GUID.
        EXPECT_EQ(errors[0].rfind(kGuid, 0), 0u) << errors[0];
        EXPECT_GT(errors[0].size(), std::string(kGuid).size()) << "the decoder's message follows the GUID";
    }
}

TEST_F(Base64UtilTest, InvalidUtf8BecomesReplacementCharacters) {
    // 0xFF, 'A', 0xC3 (a lead byte without its continuation)
    EXPECT_EQ(Base64Util::Decode(std::string("/0HD")),
              "\xEF\xBF\xBD"
              "A"
              "\xEF\xBF\xBD");
}

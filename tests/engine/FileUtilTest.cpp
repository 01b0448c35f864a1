// The whole-file reads: bytes as they are, none for what is not a readable regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "tests/support/TestWorld.h"

namespace {

// Gives each test an own folder and a way to put files into it.
class FileUtil : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dir = TempDir("files");
    }
    // The temporary stream closes at the end of its statement, so the bytes are on file before the
    // path is handed back.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::filesystem::path dir;
};

// The binary sample passes its length, 7, because a string made from the literal alone would end
// at the first NUL. The empty file must give an empty value, not none.
TEST_F(FileUtil, AFileIsReadWholeByteForByte) {
    // NUL bytes, a high byte and a line end that a text mode would change.
    const std::string binary("a\0b\r\n\xff\0", 7);
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"empty.bin", ""}, Case{"binary.bin", binary}, Case{"large.bin", std::string(300000, 'x')}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = Write(c.name, c.bytes);
        const auto text = engine::ReadWholeFile(file);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.bytes);
        const auto bytes = engine::ReadWholeFileBytes(file);
        ASSERT_TRUE(bytes.has_value());
        // As unsigned bytes the high one is 255, not a negative number.
        EXPECT_EQ(*bytes, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
    }
}

TEST_F(FileUtil, AMissingFileOrAFolderGivesNone) {
    Write("present.txt", "x");
    // A file that is missing, a folder, and a path through a folder that is missing.
    for (const std::filesystem::path& p : {dir / "nothing.txt", dir, dir / "nothing" / "below.txt"}) {
        SCOPED_TRACE(p.string());
        EXPECT_FALSE(engine::ReadWholeFile(p).has_value());
        EXPECT_FALSE(engine::ReadWholeFileBytes(p).has_value());
    }
}

}  // namespace

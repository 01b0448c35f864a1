// Whole-file writes: the target holds the old content or the new, never part of it, and nothing
// is left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/AtomicFile.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using engine::AtomicWrite;
using engine::WriteFileAtomically;

namespace {

// Binary mode keeps the bytes untouched for exact comparison. A file that can't be opened reads as
// an empty string, so a missing file shows up as a mismatch with the expected text.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts direct entries only, without descending, so a folder with a subfolder inside adds one. A
// leftover temporary file beside the target would raise the count.
int EntriesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

class AtomicFile : public TestWorld {};

TEST_F(AtomicFile, ReplacingOrKeepingAnExistingFileAsAsked) {
    const std::string dir = TempDir("files");
    const std::string path = dir + "/a.txt";
    std::string error;
    EXPECT_EQ(WriteFileAtomically(path, "first", false, error), AtomicWrite::Written) << error;
    EXPECT_EQ(WriteFileAtomically(path, "second", false, error), AtomicWrite::Exists);
    EXPECT_EQ(ReadAll(path), "first") << "a name taken stays as it was";
    EXPECT_EQ(WriteFileAtomically(path, "third", true, error), AtomicWrite::Written) << error;
    EXPECT_EQ(ReadAll(path), "third");
    // The length is given because the text starts with a NUL: built from the bare literal, the
    // string would be empty and the check would prove nothing about binary content.
    const std::string binary("\0\xff\n\r", 4);
    EXPECT_EQ(WriteFileAtomically(dir + "/b.bin", binary, false, error), AtomicWrite::Written) << error;
    EXPECT_EQ(ReadAll(dir + "/b.bin"), binary);
    EXPECT_EQ(EntriesIn(dir), 2) << "no temporary file left";
}

TEST_F(AtomicFile, APlaceThatCannotTakeTheFileGivesTheReasonAndLeavesWhatWasThere) {
    const std::string dir = TempDir("files");
    const std::string taken = dir + "/folder";
    // The target is a folder with something in it, and replacing is allowed, so the refusal has to
    // come from what the target is and not from the flag.
    std::filesystem::create_directories(taken + "/inside");
    std::string error;
    EXPECT_EQ(WriteFileAtomically(taken, "x", true, error), AtomicWrite::Failed);
    EXPECT_NE(error.find(taken), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(taken + "/inside"));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next write uses it as a parent folder.
    std::ofstream(dir + "/plain") << "a file";
    EXPECT_EQ(WriteFileAtomically(dir + "/plain/a.txt", "x", true, error), AtomicWrite::Failed) << "under a file";
    EXPECT_EQ(WriteFileAtomically(dir + "/missing/a.txt", "x", true, error), AtomicWrite::Failed);
    EXPECT_EQ(ReadAll(dir + "/plain"), "a file");
    // The two entries are "folder" and "plain"; "inside" lies one level down and isn't counted.
    EXPECT_EQ(EntriesIn(dir), 2) << "no temporary file left";
}

TEST_F(AtomicFile, AFolderThatCannotBeWrittenGivesTheReasonAndLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string dir = TempDir("readonly");
    const std::string path = dir + "/a.txt";
    std::string error;
    ASSERT_EQ(WriteFileAtomically(path, "old", true, error), AtomicWrite::Written) << error;
    ::chmod(dir.c_str(), 0555);
    // The folder's mode 0555 forbids new entries, while a.txt itself stays writable. Failure is
    // therefore expected from needing an entry beside the target, not from the target's own mode.
    // These checks are EXPECT, not ASSERT, so the mode is put back even when one fails.
    EXPECT_EQ(WriteFileAtomically(path, "new", true, error), AtomicWrite::Failed);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The first letter is left out so that either capitalisation of the system's message matches.
    EXPECT_NE(error.find("ermission"), std::string::npos) << error;
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntriesIn(dir), 1);
}

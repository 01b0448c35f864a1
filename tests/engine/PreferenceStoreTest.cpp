// The preference store's failures: a full disk, a folder that cannot hold it, a damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "tests/support/Numbered.h"
#include "tests/support/TestWorld.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a comparison against
// known, non-empty content also fails when the file has gone.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are flushed before the caller opens the store.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives bare names without the folder. The directory iterator promises no order, so the names are
// sorted to compare against a fixed list.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PreferenceStoreFailure : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_folder = TempDir("store");
        m_file = m_folder + "/p.sqlite3";
    }
    // A whole store of a few values, as an earlier run left it.
    void WriteWholeStore(int keys = 3) {
        // The store lives only inside this function, so its file is closed before a test reopens
        // or damages it. The assertion below leaves only this helper: the calling test goes on.
        engine::PreferenceStore s(m_file);
        for (int k = 0; k < keys; ++k) s.SetString(Numbered("k", k), Numbered("value ", k));
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    std::string m_folder;
    std::string m_file;
};

}  // namespace

TEST_F(PreferenceStoreFailure, AFullDiskGivesSQLitesOwnReasonAndTheFileKeepsItsValues) {
    WriteWholeStore();
    {
        engine::PreferenceStore s(m_file);
        // With no room to grow, the file cannot take the 256 KiB value set next.
        s.LimitGrowthForTest(0);
        s.SetString("big", std::string(256 * 1024, 'x'));
        EXPECT_FALSE(s.Save());
        // Not the message of the clean-up after it ("cannot rollback - no transaction is active").
        EXPECT_EQ(s.lastError(), "database or disk is full");
        // Nothing is set between the two tries: the failed save must leave its change pending, or
        // this one would find nothing to write and succeed.
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(s.lastError(), "database or disk is full");  // the next try says the same

        s.LimitGrowthForTest(-1);  // room again
        // The big value is not set again either; it reaches the file because it was still pending
        // after both failures.
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    engine::PreferenceStore reopened(m_file);
    EXPECT_EQ(reopened.GetString("k1"), "value 1");
    EXPECT_EQ(reopened.GetString("big").size(), 256u * 1024u);
    // A full disk is not damage, so the file must not have been moved away.
    EXPECT_TRUE(reopened.keptAside().empty());
}

TEST_F(PreferenceStoreFailure, AFailedSaveLeavesThePreviousValuesOnDisk) {
    WriteWholeStore();
    {
        engine::PreferenceStore s(m_file);
        s.LimitGrowthForTest(0);
        s.SetString("k1", std::string(256 * 1024, 'y'));
        ASSERT_FALSE(s.Save());
    }
    // A fresh store reads the disk, not the memory of the store whose save failed.
    engine::PreferenceStore reopened(m_file);
    EXPECT_EQ(reopened.GetString("k1"), "value 1");
    EXPECT_EQ(reopened.GetString("k2"), "value 2");
}

TEST_F(PreferenceStoreFailure, AFolderThatCannotHoldTheStoreSaysSoAndNothingIsMoved) {
    // A regular file stands where the path needs a folder, so no database can be opened or created
    // below it.
    Write(m_folder + "/file", "a regular file, no folder");
    engine::PreferenceStore s(m_folder + "/file/p.sqlite3");
    s.SetInt("i", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.lastError(), "unable to open database file");
    EXPECT_TRUE(s.damage().empty());
    EXPECT_TRUE(s.keptAside().empty());
    EXPECT_EQ(Bytes(m_folder + "/file"), "a regular file, no folder");
}

TEST_F(PreferenceStoreFailure, ADamagedFileIsKeptAsideAndAnEmptyStoreTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no database at all", [](const std::string& f) { Write(f, std::string(4096, '#')); },
         "file is not a database"},
        {"a header with nothing whole behind it",
         [](const std::string& f) {
             std::string bytes = Bytes(f);
             // The SQLite header takes the first 100 bytes. Keeping it lets the file still pass
             // for a database, so the reason differs from the case above.
             for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             Write(f, bytes);
         },
         "database disk image is malformed"},
        {"one page overwritten",
         [](const std::string& f) {
             std::string bytes = Bytes(f);
             // Counted in pages of 4096 bytes, the loop overwrites the third, bytes 8192 to 12287.
             // The file must be longer than that, or the writes would run past the string.
             ASSERT_GT(bytes.size(), 3u * 4096u);
             for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xFF);
             Write(f, bytes);
         },
         "database disk image is malformed"},
        {"cut short",
         [](const std::string& f) {
             std::string bytes = Bytes(f);
             // The odd 17 bytes put the cut inside a page: a file of 16384 bytes would end at
             // 8209.
             Write(f, bytes.substr(0, bytes.size() / 2 + 17));
         },
         "database disk image is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, because the listing at its end must show this
        // case's files alone.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // 400 keys make the file long enough for the case that overwrites its third page.
        WriteWholeStore(400);
        c.damage(m_file);
        const std::string damaged = Bytes(m_file);

        std::string keptAs;
        {
            engine::PreferenceStore s(m_file);
            EXPECT_EQ(s.damage(), c.reason);
            ASSERT_FALSE(s.keptAside().empty());
            keptAs = s.keptAside();
            EXPECT_EQ(std::filesystem::path(keptAs).parent_path(), std::filesystem::path(m_folder));
            // Finding the prefix at position 0 means the name starts with it; what follows is left
            // open.
            EXPECT_EQ(std::filesystem::path(keptAs).filename().string().rfind("p.sqlite3.damaged-", 0), 0u) << keptAs;
            EXPECT_EQ(Bytes(keptAs), damaged);  // kept as it was, byte for byte
            EXPECT_FALSE(s.HasKey("k1"));
            s.SetString("after", "repair");
            ASSERT_TRUE(s.Save()) << s.lastError();
        }
        {
            // The second opening meets the replacement, which must count as whole, and must leave
            // the file kept aside untouched.
            engine::PreferenceStore next(m_file);
            EXPECT_TRUE(next.damage().empty());
            EXPECT_TRUE(next.keptAside().empty());
            EXPECT_EQ(next.GetString("after"), "repair");
            EXPECT_EQ(Bytes(keptAs), damaged);
        }
        // Once closed, the store is one file again (its log and index exist only while open).
        EXPECT_EQ(FilesIn(m_folder),
                  (std::vector<std::string>{"p.sqlite3", std::filesystem::path(keptAs).filename().string()}));
    }
}

TEST_F(PreferenceStoreFailure, ADamagedFileThatCannotBeMovedStaysAndEverySaveSaysWhy) {
    // SQLite resolves ".." in the name itself and reads the file; the file system finds no folder
    // "p.sqlite3/", so the move aside fails.
    Write(m_file, std::string(4096, '#'));
    engine::PreferenceStore s(m_file + "/../p.sqlite3");
    EXPECT_EQ(s.damage(), "file is not a database");
    EXPECT_TRUE(s.keptAside().empty());
    // No value was set, yet the save fails: the store must not report success, nor write over a
    // damaged file it could not keep.
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.lastError(), "file is not a database");
    EXPECT_EQ(Bytes(m_file), std::string(4096, '#'));
}

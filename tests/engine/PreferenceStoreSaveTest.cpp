// What a save of the preference store writes: the values a later run reads back, only the rows
// that changed, nothing when nothing did, and a log-mode file whose commits a killed process
// does not lose.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

// A second connection, as another process would open the file.
class RawFile {
public:
    explicit RawFile(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~RawFile() { sqlite3_close(m_db); }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out = t ? t : "<null>";
        }
        sqlite3_finalize(st);
        return out;
    }
    bool Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};

class PreferenceStoreSave : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_file = TempDir("store") + "/p.sqlite3";
    }
    std::string m_file;
};

}  // namespace

TEST_F(PreferenceStoreSave, ALaterRunReadsBackExactlyWhatTheLastSaveHeld) {
    {
        engine::PreferenceStore s(m_file);
        s.SetInt("stays", 1);
        s.SetString("changes", "old");
        s.SetFloat("goes", 2.5f);
        s.SetInt("kind", 7);
        ASSERT_TRUE(s.Save()) << s.lastError();
        s.SetString("changes", "new");
        s.DeleteKey("goes");
        s.SetString("kind", "now a text");  // the same key, another kind
        s.SetString("added", "late");
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    engine::PreferenceStore r(m_file);
    EXPECT_EQ(r.GetInt("stays"), 1);
    EXPECT_EQ(r.GetString("changes"), "new");
    EXPECT_FALSE(r.HasKey("goes"));
    EXPECT_EQ(r.GetString("kind"), "now a text");
    EXPECT_EQ(r.GetInt("kind", -1), -1);
    EXPECT_EQ(r.GetString("added"), "late");

    r.DeleteAll();
    r.SetInt("only", 3);
    ASSERT_TRUE(r.Save()) << r.lastError();
    engine::PreferenceStore after(m_file);
    EXPECT_FALSE(after.HasKey("stays"));
    EXPECT_FALSE(after.HasKey("changes"));
    EXPECT_EQ(after.GetInt("only"), 3);
}

TEST_F(PreferenceStoreSave, OnlyTheRowsThatChangedAreWrittenAndNothingWhenNoneDid) {
    engine::PreferenceStore s(m_file);
    s.SetString("a", "1");
    s.SetString("b", "2");
    ASSERT_TRUE(s.Save()) << s.lastError();

    // Another writer marks row "a"; a save that changed only "b" leaves the mark.
    RawFile raw(m_file);
    ASSERT_TRUE(raw.Exec("UPDATE prefs SET value = 'marked' WHERE key = 'a'"));
    const std::string before = raw.Text("PRAGMA data_version");
    s.SetString("b", "3");
    ASSERT_TRUE(s.Save()) << s.lastError();
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "marked");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'b'"), "3");
    const std::string afterChange = raw.Text("PRAGMA data_version");
    EXPECT_NE(afterChange, before);

    // A value set to what it already was is no change: no commit at all.
    s.SetString("b", "3");
    ASSERT_TRUE(s.Save()) << s.lastError();
    EXPECT_EQ(raw.Text("PRAGMA data_version"), afterChange);
}

TEST_F(PreferenceStoreSave, TheFileIsInLogModeAndAKilledProcessKeepsItsLastCommit) {
    {
        engine::PreferenceStore s(m_file);
        s.SetInt("n", 0);
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    EXPECT_EQ(RawFile(m_file).Text("PRAGMA journal_mode"), "wal");

    // The child commits and dies without closing: the log, not the file, holds the last value.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::PreferenceStore s(m_file);
        s.SetInt("n", 41);
        if (!s.Save()) _exit(3);
        s.SetInt("n", 42);
        _exit(s.Save() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(m_file + "-wal"));
    engine::PreferenceStore r(m_file);
    EXPECT_EQ(r.GetInt("n"), 42);
    EXPECT_TRUE(r.damage().empty());
}

TEST_F(PreferenceStoreSave, AStoreOpenedOnlyAtItsFirstSaveWritesEveryValue) {
    // The folder appears after the store was made: the file's rows were never known.
    const std::string folder = std::filesystem::path(m_file).parent_path().string() + "/later";
    engine::PreferenceStore s(folder + "/p.sqlite3");
    s.SetInt("i", 5);
    ASSERT_FALSE(s.Save());
    std::filesystem::create_directories(folder);
    {
        RawFile raw(folder + "/p.sqlite3");
        ASSERT_TRUE(raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"));
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('stranger', 2, 'x')"));
    }
    ASSERT_TRUE(s.Save()) << s.lastError();
    engine::PreferenceStore r(folder + "/p.sqlite3");
    EXPECT_EQ(r.GetInt("i"), 5);
    EXPECT_FALSE(r.HasKey("stranger"));
}

TEST_F(PreferenceStoreSave, TheLogBesideTheFileStaysWithinAFewSaves) {
    engine::PreferenceStore s(m_file);
    std::string big(64 * 1024, 'x');
    std::uintmax_t largest = 0;
    for (int save = 0; save < 30; ++save) {
        big[0] = static_cast<char>('a' + save % 26);
        s.SetString("save", big);
        ASSERT_TRUE(s.Save()) << s.lastError();
        largest = std::max(largest, std::filesystem::file_size(m_file + "-wal"));
    }
    // Copied back and cut after about three such saves: never thirty saves' worth beside it.
    EXPECT_LT(largest, 5u * 80u * 1024u);
    engine::PreferenceStore r(m_file);
    EXPECT_EQ(r.GetString("save"), big);
}

#pragma once
// The platform's key-value preference store: string, int and float values by key, kept in
// SQLite in the data folder. Changes stay in memory until Save, which writes in one transaction
// the rows that differ from what the file holds, so a crash never leaves a half-written store.
// The file is in write-ahead-log mode with a sync per commit: one sync makes a save durable.
#include <map>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    // Opens (and creates) the store file. A file that SQLite finds damaged is moved aside beside
    // it (kept, never deleted) and an empty store takes its place; keptAside() says where. Any
    // other unreadable file leaves an empty store and the reason in lastError().
    explicit PreferenceStore(std::string filePath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    void DeleteKey(const std::string& key) { m_values.erase(key); }
    void DeleteAll() { m_values.clear(); }

    // Getters give the fallback when the key is missing or holds another kind of value.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v) { m_values[key] = v; }
    void SetFloat(const std::string& key, float v) { m_values[key] = v; }
    void SetString(const std::string& key, const std::string& v) { m_values[key] = v; }

    // Makes the file hold every value (only the rows that changed since the file was last known
    // are written; nothing at all when none did); false (with lastError) when the file could not
    // be written, in which case the file keeps its previous contents. The reason is SQLite's message for the step
    // that failed, never that of the clean-up after it.
    bool Save();
    const std::string& lastError() const { return m_lastError; }
    const std::string& filePath() const { return m_path; }

    // The path a damaged store file was moved to at opening, and SQLite's reason for finding it
    // damaged; both empty when the store opened whole. damage() without keptAside() means that the
    // file could not be moved, so the store stays unwritable.
    const std::string& keptAside() const { return m_keptAside; }
    const std::string& damage() const { return m_damage; }

    // Lets the file grow by at most `pages` more database pages, as a nearly full disk would;
    // a negative count lifts the limit. For tests of a full disk.
    void LimitGrowthForTest(int pages);

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    bool OpenReadOnly();
    bool Load();
    void UseLog();
    bool Exec(const char* sql);
    bool Fail();
    bool WriteAll();
    bool WriteChanges();
    bool Upsert(sqlite3_stmt* st, const std::string& key, const Value& v);
    void RollBack();
    void RepairDamage();
    bool MoveAside();
    void Close();

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, Value> m_values;
    // What the file holds, as of the last load or successful save; unknown after a failed open.
    std::map<std::string, Value> m_saved;
    bool m_savedKnown = false;
    std::string m_lastError;
    int m_lastCode = 0;
    std::string m_keptAside;
    std::string m_damage;
};

} // namespace engine

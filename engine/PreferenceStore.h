#pragma once
// The platform's key-value preference store: string, int and float values by key, kept in
// SQLite in the data folder. Changes stay in memory until Save, which writes the whole store in
// one transaction, so a crash never leaves a half-written store.
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    // Opens (and creates) the store file; an unreadable file leaves an empty store and the
    // reason in lastError().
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

    // Writes every value; false (with lastError) when the file could not be written, in which
    // case the file keeps its previous contents.
    bool Save();
    const std::string& lastError() const { return m_lastError; }
    const std::string& filePath() const { return m_path; }

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    void Load();
    bool Exec(const char* sql);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, Value> m_values;
    std::string m_lastError;
};

} // namespace engine

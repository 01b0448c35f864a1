#pragma once
// The one key table behind the persistent settings: texts by key, kept in memory and written
// as a whole by Save.
#include <map>
#include <optional>
#include <string>

class PlayerPrefsUtil {
public:
    // True when the table exists and holds the key.
    static bool HasKey(const std::string& key);
    // The stored text read as a decimal 32-bit integer; the fallback when the key is missing,
    // the text is empty or no integer, or it reads as the smallest 32-bit integer.
    static int GetInt(const std::string& key, int fallback);
    // Stores the value's decimal text (the table is made on first use). A key that is empty or
    // does not begin with "{" is reported as "Strange key <key>" and stored all the same.
    static void SetInt(const std::string& key, int value);
    // The text under the key, or none.
    static std::optional<std::string> GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);

    // The whole table (none before first use).
    static const std::optional<std::map<std::string, std::string>>& table() { return s_table; }
    static void ResetTable() { s_table.reset(); }

private:
    static void CheckKey(const std::string& key);
    static inline std::optional<std::map<std::string, std::string>> s_table;
};

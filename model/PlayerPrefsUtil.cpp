#include "model/PlayerPrefsUtil.h"

#include <charconv>
#include <climits>

#include "framework/Debug.h"

bool PlayerPrefsUtil::HasKey(const std::string& key) { return s_table && s_table->count(key) != 0; }

int PlayerPrefsUtil::GetInt(const std::string& key, int fallback) {
    const auto text = GetString(key);
    if (!text || text->empty()) return fallback;
    int v = 0;
    const char* b = text->data();
    const char* e = b + text->size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || v == INT_MIN) return fallback;
    return v;
}

void PlayerPrefsUtil::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

std::optional<std::string> PlayerPrefsUtil::GetString(const std::string& key) {
    if (!s_table) return std::nullopt;
    auto it = s_table->find(key);
    if (it == s_table->end()) return std::nullopt;
    return it->second;
}

void PlayerPrefsUtil::SetString(const std::string& key, const std::string& value) {
    CheckKey(key);
    if (!s_table) s_table.emplace();
    (*s_table)[key] = value;
}

void PlayerPrefsUtil::DeleteKey(const std::string& key) {
    if (s_table) s_table->erase(key);
}

void PlayerPrefsUtil::CheckKey(const std::string& key) {
    if (key.empty() || key.front() != '{') Debug::LogError("Strange key " + key);
}

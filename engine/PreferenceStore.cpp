#include "engine/PreferenceStore.h"

#include <sqlite3.h>

namespace engine {
namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

} // namespace

PreferenceStore::PreferenceStore(std::string filePath) : m_path(std::move(filePath)) {
    if (Open()) Load();
}

PreferenceStore::~PreferenceStore() { sqlite3_close(m_db); }

bool PreferenceStore::Open() {
    if (sqlite3_open(m_path.c_str(), &m_db) != SQLITE_OK) {
        m_lastError = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    return Exec("PRAGMA synchronous=FULL") &&
           Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
}

bool PreferenceStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? err : "sqlite error";
        sqlite3_free(err);
        return false;
    }
    return true;
}

void PreferenceStore::Load() {
    Statement st;
    if (sqlite3_prepare_v2(m_db, "SELECT key, kind, value FROM prefs", -1, &st.s, nullptr) != SQLITE_OK) {
        m_lastError = sqlite3_errmsg(m_db);
        return;
    }
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        if (!k) continue;
        switch (sqlite3_column_int(st.s, 1)) {
        case kInt: m_values[k] = sqlite3_column_int(st.s, 2); break;
        case kFloat: m_values[k] = static_cast<float>(sqlite3_column_double(st.s, 2)); break;
        default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
            const int n = sqlite3_column_bytes(st.s, 2);
            m_values[k] = t ? std::string(t, static_cast<size_t>(n)) : std::string();
        }
        }
    }
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

bool PreferenceStore::Save() {
    if (!m_db && !Open()) return false;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = Exec("DELETE FROM prefs");
    Statement st;
    if (ok && sqlite3_prepare_v2(m_db, "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &st.s, nullptr) != SQLITE_OK) {
        m_lastError = sqlite3_errmsg(m_db);
        ok = false;
    }
    for (auto it = m_values.begin(); ok && it != m_values.end(); ++it) {
        sqlite3_reset(st.s);
        sqlite3_bind_text(st.s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
        const Value& v = it->second;
        sqlite3_bind_int(st.s, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st.s, 3, *i);
        else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(st.s, 3, *f);
        else {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(st.s, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st.s) != SQLITE_DONE) {
            m_lastError = sqlite3_errmsg(m_db);
            ok = false;
        }
    }
    if (ok) ok = Exec("COMMIT");
    if (!ok) Exec("ROLLBACK");
    return ok;
}

} // namespace engine

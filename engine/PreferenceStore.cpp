#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// The results that mean the file's bytes are no sound database; every other failure (a folder
// that cannot be written, a busy file) leaves the file where it is.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The files SQLite keeps beside a store and reads with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// A path beside base that does not exist yet: base + ".damaged-" + the UTC time, numbered when taken.
std::string DamagedPath(const std::string& base) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
    const std::string stem = base + ".damaged-" + stamp;
    std::error_code ec;
    std::string path = stem;
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) path = stem + "-" + std::to_string(n);
    return path;
}

// Pages of 4 KiB; a save of the game is about 20.
constexpr int kLogFramesBeforeCheckpoint = 64;

// After each commit in log mode: once the log holds more than about three saves of the game, it
// is copied into the file and cut to nothing, so that at rest the store takes little more room
// than in rollback mode (a nearly full disk holds it as well) at one extra sync every few saves.
// A checkpoint that cannot run now (a reader, a full disk) waits for a later commit: the log
// keeps every commit until then.
int CheckpointWhenLong(void*, sqlite3* db, const char*, int frames) {
    if (frames >= kLogFramesBeforeCheckpoint)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return SQLITE_OK;
}

} // namespace

PreferenceStore::PreferenceStore(std::string filePath) : m_path(std::move(filePath)) {
    if (Open() && Load()) {
        UseLog();
        return;
    }
    if ((m_lastCode & 0xff) == SQLITE_CANTOPEN && std::filesystem::exists(m_path) && OpenReadOnly() && Load()) {
        m_lastError.clear();
        m_lastCode = 0;
        return;
    }
    if (IsDamage(m_lastCode)) RepairDamage();
}

PreferenceStore::~PreferenceStore() { Close(); }

void PreferenceStore::Close() {
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool PreferenceStore::Open() {
    if (sqlite3_open(m_path.c_str(), &m_db) != SQLITE_OK) {
        Fail();
        Close();
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    return Exec("PRAGMA synchronous=FULL") &&
           Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
}

// Write-ahead-log mode: a commit is one sync of the log, not four of journal, folder and file.
// Turned on only for a file found sound (turning it on writes the file's header, which a damaged
// file kept aside must not get). Without a writable folder (the log's index lives beside the
// file) the file stays in rollback mode, which is no failure of its own: the next save says why.
void PreferenceStore::UseLog() {
    const std::string error = m_lastError;
    const int code = m_lastCode;
    if (Exec("PRAGMA journal_mode=WAL")) sqlite3_wal_hook(m_db, CheckpointWhenLong, nullptr);
    m_lastError = error;
    m_lastCode = code;
}

// A store in log mode on a read-only file system: the log's index cannot be made beside it, so a
// writing connection cannot even read it. With no log beside it the file alone is the store and
// reads as an unchanging file; saves then say the store is read-only.
bool PreferenceStore::OpenReadOnly() {
    Close();
    std::error_code ec;
    if (std::filesystem::exists(m_path + "-wal", ec)) return false;
    std::string uri = "file:";
    for (const char c : m_path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        Fail();
        Close();
        return false;
    }
    return true;
}

bool PreferenceStore::Fail() {
    m_lastError = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    m_lastCode = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    return false;
}

bool PreferenceStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastCode = sqlite3_extended_errcode(m_db);
        m_lastError = err ? err : sqlite3_errstr(m_lastCode);
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool PreferenceStore::Load() {
    {
        Statement st;
        if (sqlite3_prepare_v2(m_db, "SELECT key, kind, value FROM prefs", -1, &st.s, nullptr) != SQLITE_OK)
            return Fail();
        int rc;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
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
        if (rc != SQLITE_DONE) return Fail();
    }
    // The table's pages read whole; the check also visits the pages the query did not need.
    Statement check;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK) return Fail();
    const int rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW) return Fail();
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    if (verdict && std::string(verdict) == "ok") {
        m_saved = m_values;
        m_savedKnown = true;
        return true;
    }
    m_lastCode = SQLITE_CORRUPT;
    m_lastError = sqlite3_errstr(SQLITE_CORRUPT);
    return false;
}

void PreferenceStore::RepairDamage() {
    m_damage = m_lastError;
    Close();
    m_values.clear();
    m_savedKnown = false;
    if (!MoveAside()) return;  // the damaged file stays; every save reports why it fails
    m_lastError.clear();
    m_lastCode = 0;
    if (Open() && Load()) UseLog();
}

bool PreferenceStore::MoveAside() {
    const std::string aside = DamagedPath(m_path);
    std::error_code ec;
    std::filesystem::rename(m_path, aside, ec);
    if (ec) return false;
    m_keptAside = aside;
    // A journal left beside the damaged file belongs to it; beside the new file SQLite would
    // play it back into the empty store.
    for (const char* suffix : kSidecars)
        if (std::filesystem::exists(m_path + suffix, ec)) std::filesystem::rename(m_path + suffix, aside + suffix, ec);
    return true;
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
    if (!m_db) {
        if (!Open()) return false;
        UseLog();
    }
    if (m_savedKnown && m_saved == m_values) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = m_savedKnown ? WriteChanges() : WriteAll();
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        RollBack();
        return false;
    }
    m_saved = m_values;
    m_savedKnown = true;
    return true;
}

// The file's rows are not known (it was opened later than the store was made): replaced whole.
bool PreferenceStore::WriteAll() {
    if (!Exec("DELETE FROM prefs")) return false;
    Statement st;
    if (sqlite3_prepare_v2(m_db, "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return Fail();
    for (const auto& [key, v] : m_values)
        if (!Upsert(st.s, key, v)) return false;
    return true;
}

// One walk over both sorted maps: new and changed rows written, vanished rows deleted.
bool PreferenceStore::WriteChanges() {
    Statement put, del;
    if (sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &put.s,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?", -1, &del.s, nullptr) != SQLITE_OK)
        return Fail();
    auto now = m_values.begin();
    auto was = m_saved.begin();
    while (now != m_values.end() || was != m_saved.end()) {
        if (was == m_saved.end() || (now != m_values.end() && now->first < was->first)) {
            if (!Upsert(put.s, now->first, now->second)) return false;
            ++now;
        } else if (now == m_values.end() || was->first < now->first) {
            sqlite3_reset(del.s);
            sqlite3_bind_text(del.s, 1, was->first.data(), static_cast<int>(was->first.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(del.s) != SQLITE_DONE) return Fail();
            ++was;
        } else {
            if (!(now->second == was->second) && !Upsert(put.s, now->first, now->second)) return false;
            ++now;
            ++was;
        }
    }
    return true;
}

bool PreferenceStore::Upsert(sqlite3_stmt* st, const std::string& key, const Value& v) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(st, 3, *f);
    else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st) != SQLITE_DONE) return Fail();
    return true;
}

void PreferenceStore::RollBack() {
    // SQLite ends a transaction by itself after some failures (a full disk among them); a
    // ROLLBACK then would only replace the true reason with "cannot rollback".
    if (sqlite3_get_autocommit(m_db)) return;
    const std::string reason = m_lastError;
    const int code = m_lastCode;
    if (!Exec("ROLLBACK"))
        m_lastError = reason + "; rollback: " + m_lastError;
    else
        m_lastError = reason;
    m_lastCode = code;
}

void PreferenceStore::LimitGrowthForTest(int pages) {
    if (!m_db) return;
    std::string sql = "PRAGMA max_page_count=1073741823";
    if (pages >= 0) {
        Statement count;
        int current = 0;
        if (sqlite3_prepare_v2(m_db, "PRAGMA page_count", -1, &count.s, nullptr) == SQLITE_OK &&
            sqlite3_step(count.s) == SQLITE_ROW)
            current = sqlite3_column_int(count.s, 0);
        sql = "PRAGMA max_page_count=" + std::to_string(current + pages);
    }
    Exec(sql.c_str());
}

} // namespace engine

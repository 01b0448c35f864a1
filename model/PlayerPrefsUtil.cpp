#include "model/PlayerPrefsUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "data/AnimalType.h"
#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/HamsterTypeUtil.h"
#include "data/PlayMode.h"
#include "data/SkinUtil.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/Mission.h"
#include "model/PPList.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/Crypt.h"
#include "util/IniEscape.h"
#include "stage/RemoteSkin.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/Utf16.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// U+FFFD: what the cipher puts where the deciphered bytes were no valid UTF-8.
constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";
constexpr const char* kNewline = "\n";

// The text itself when it is valid UTF-8, else with every invalid sequence as U+FFFD, as the
// platform's text encoder writes it.
std::string ValidUtf8(const std::string& s) {
    std::string converted = Utf16::ToUtf8(Utf16::FromUtf8(s));
    return converted == s ? s : converted;
}

// Overwrites a text that held plain save data before it is freed.
void Wipe(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

// A length-prefixed form of every text entry but the integrity entry, in key order: the text the
// integrity entry hashes. The prefixes keep "a"+"bc" apart from "ab"+"c".
std::string Canonical(const IniTable& table) {
    std::string out;
    for (const auto& [key, entry] : table) {
        const std::string* value = IniUtil::TextOf(entry);
        if (!value || key == PlayerPrefsUtil::INTEGRITY_KEY) continue;
        out += std::to_string(key.size()) + ':' + key + std::to_string(value->size()) + ':' + *value;
    }
    return out;
}

std::string IntegrityOf(const IniTable& table) {
    std::string canonical = Canonical(table);
    std::string hash = Crypt::GetHash(canonical);
    Wipe(canonical);
    return hash;
}

bool WritesAsIni(const IniTable& table) {
    try {
        std::string text = IniUtil::MakeOutput(table, kNewline);
        Wipe(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The INI text of the entries; an entry the format refuses (alone, or together with those before
// it) is left out and its key added to dropped.
std::string WritableText(const IniTable& entries, std::vector<std::string>& dropped) {
    if (WritesAsIni(entries)) return IniUtil::MakeOutput(entries, kNewline);
    IniTable kept;
    for (const auto& [key, entry] : entries) {
        kept[key] = entry;
        if (!WritesAsIni(kept)) {
            kept.erase(key);
            dropped.push_back(key);
        }
    }
    return IniUtil::MakeOutput(kept, kNewline);
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// Keys whose entries would not come back from the save text: refused by the writer, or lost or
// changed into other keys by the reader.
void ReportUnwritable(const PlayerPrefsUtil::Table& table, const IniTable& asRead, std::vector<std::string> dropped) {
    for (const auto& [key, value] : table) {
        if (key == PlayerPrefsUtil::INTEGRITY_KEY || Utf16::TrimUtf8(value).empty()) continue;
        const bool refused = std::find(dropped.begin(), dropped.end(), key) != dropped.end();
        if (!refused && !asRead.contains(ValidUtf8(key))) dropped.push_back(key);
    }
    for (const auto& [key, entry] : asRead)
        if (!table.contains(key) && !table.contains(ValidUtf8(key))) dropped.push_back(key);
    if (!dropped.empty())
        Debug::LogError("Unexpected! {E176BDD4-6300-4436-A76F-CD6E703D2821} The save text cannot hold the entries: " +
                        JoinKeys(dropped));
}

PlayerPrefsUtil::Table TextEntries(const IniTable& ini) {
    PlayerPrefsUtil::Table out;
    for (const auto& [key, entry] : ini)
        if (const std::string* text = IniUtil::TextOf(entry)) out.emplace(key, *text);
    return out;
}

// Where WriteFileAtomically's bytes go: ::write, or what a test put in its place.
PlayerPrefsUtil::WriteCall g_writeCall = ::write;

// Writes the whole content to a temporary file beside path, flushes it to disk and renames it
// over path; then flushes the folder so that the rename itself survives a power cut. False, with
// the system's message for the step that failed in why, when the file could not be replaced.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& why) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    int error = 0;
    for (size_t done = 0; !error && done < content.size();) {
        const ssize_t n = g_writeCall(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            error = n < 0 ? errno : ENOSPC;  // a write that takes nothing has no room left
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(tmp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        why = std::strerror(error);
        ::unlink(tmp.c_str());
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// A path beside base that does not exist yet: base + ".unreadable-" (or ".kept-" for a copy that
// reads) + the UTC time, numbered when taken.
std::string AsidePath(const std::string& base, bool readable) {
    const std::string stem =
        base + (readable ? ".kept-" : ".unreadable-") + DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    std::error_code ec;
    std::string path = stem;
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) path = stem + "-" + std::to_string(n);
    return path;
}

// The failure lines of a save, each followed by the system's reason: one copy, or both at once
// (short enough for the dialog's box).
const std::string kStoreNotWritten =
    "Unexpected! {AD97E5E0-6796-45FD-B17C-739BCEF50837} The preference store could not be written: ";
const std::string kFileNotWritten =
    "Unexpected! {57021E0D-57A4-4F50-983E-9A5F5EBDC08E} The save file could not be written: ";
const std::string kNothingWritten = "Unexpected! {C2BF1D17-B10E-4BEA-9AE6-04D0B6C53428} The game could not be saved: ";

std::string SaveFailureText(const std::optional<std::string>& store, const std::optional<std::string>& file) {
    if (store && file) return kNothingWritten + *store + " (preference store), " + *file + " (save file)";
    if (store) return kStoreNotWritten + *store;
    if (file) return kFileNotWritten + *file;
    return {};
}

bool IsPassPhrase(std::string_view s) {
    if (s.size() != 13) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return std::all_of(s.begin(), s.end() - 1, letter) && s.back() >= '0' && s.back() <= '9';
}

// Runs one step of applying a loaded table; a failing step is reported and the next one runs.
void Step(const char* name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        // The failure's own text may quote the save data, so only the step is named.
        Debug::LogError(std::string("Unexpected! {4F4FCB69-509D-465F-A1B7-192FDB59977D} Applying the save data: ") +
                        name + " failed.");
    }
}

}  // namespace

bool PlayerPrefsUtil::HasKey(const std::string& key) { return m_ht && m_ht->contains(key); }

std::optional<std::string> PlayerPrefsUtil::GetString(const std::string& key) {
    if (!m_ht) return std::nullopt;
    const auto it = m_ht->find(key);
    if (it == m_ht->end()) return std::nullopt;
    return it->second;
}

void PlayerPrefsUtil::SetString(const std::string& key, const std::string& value) {
    if (!m_ht) m_ht.emplace();
    CheckKey(key);
    (*m_ht)[key] = value;
}

void PlayerPrefsUtil::DeleteKey(const std::string& key) {
    if (m_ht) m_ht->erase(key);
}

int PlayerPrefsUtil::GetInt(const std::string& key, int fallback) {
    const auto text = GetString(key);
    if (!text || text->empty()) return fallback;
    // The smallest int doubles as the reader's own "no number", so it can never be a value.
    const int v = ParseUtil::ParseInt(*text, INT_MIN);
    return v == INT_MIN ? fallback : v;
}

void PlayerPrefsUtil::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

float PlayerPrefsUtil::GetFloat(const std::string& key, float fallback) {
    const auto text = GetString(key);
    if (!text || text->empty()) return fallback;
    return ParseUtil::TryParseFloat(*text).value_or(fallback);
}

void PlayerPrefsUtil::SetFloat(const std::string& key, float value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    SetString(key, ec == std::errc() ? std::string(buf, end) : std::string());
}

void PlayerPrefsUtil::CheckKey(const std::string& key) {
    if (key.empty() || key.front() != '{') Debug::LogError("Strange key " + key);
}

std::optional<std::string> PlayerPrefsUtil::SAVEKY() {
    if (s_passPhrase || s_passPhraseMissing) return s_passPhrase;
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    std::optional<std::string> value;
    if (const auto text = engine::Engine::Current().resources().LoadText(SAVEKY_SETTING)) {
        try {
            value = IniUtil::GetValue(SAVEKY_CATEGORY, SAVEKY_ENTRY, *text);
        } catch (const std::exception&) {
            value.reset();
        }
    }
    if (!value || !IsPassPhrase(*value)) {
        Debug::LogError(
            std::string("Unexpected! {EBDE1FEB-509F-429F-B090-61DA381F5238} The save pass phrase setting is "
                        "missing or malformed: ") +
            SAVEKY_SETTING);
        s_passPhraseMissing = true;  // reported once; the stored copies stay untouched meanwhile
        return std::nullopt;
    }
    s_passPhrase = value;
    return s_passPhrase;
}

std::optional<std::string> PlayerPrefsUtil::SaveKey() {
    const auto phrase = SAVEKY();
    if (!phrase) return std::nullopt;
    return Crypt::GetHash(*phrase);
}

std::string PlayerPrefsUtil::PERSISTENT_FILE() { return engine::Engine::Current().dataDir() + "/" + SAVEFILENAME; }

std::string PlayerPrefsUtil::MakeSaveText(const Table& table) {
    IniTable entries;
    for (const auto& [key, value] : table)
        if (key != INTEGRITY_KEY && key != ESCAPED_KEY) entries[ValidUtf8(key)] = ValidUtf8(value);
    IniEscape::EscapeTable(entries, ESCAPED_KEY);
    std::vector<std::string> dropped;
    std::string body = WritableText(entries, dropped);
    std::optional<IniTable> asRead;
    try {
        asRead = IniUtil::CreateHashtable(body);
    } catch (const std::exception&) {
        // The writer refuses every entry that would read back as a duplicate; nothing to save.
        Wipe(body);
        Debug::LogError("Unexpected! {C10231CB-2F19-42BD-BD10-CC0E01DA4B9A} The save text does not read back.");
        return {};
    }
    IniTable asTable = asRead ? *asRead : IniTable{};
    IniEscape::UnescapeTable(asTable, ESCAPED_KEY);
    ReportUnwritable(table, asTable, std::move(dropped));
    if (!asRead || TextEntries(*asRead).empty()) {
        Wipe(body);
        return {};
    }
    std::string text = std::string(INTEGRITY_KEY) + "=" + IntegrityOf(*asRead) + kNewline + body;
    Wipe(body);
    return text;
}

std::optional<PlayerPrefsUtil::Table> PlayerPrefsUtil::ReadSaveText(const std::string& setKey,
                                                                    const std::string& text) {
    auto copy = ReadCopy(setKey, text);
    if (!copy) return std::nullopt;
    return std::move(copy->table);
}

std::optional<PlayerPrefsUtil::ReadText> PlayerPrefsUtil::ReadCopy(const std::string& setKey, const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string plain;
    try {
        plain = Crypt::Decrypt(setKey, text);
    } catch (const std::exception&) {
        return std::nullopt;  // no Base64, or no whole container
    }
    std::optional<IniTable> ini;
    try {
        ini = IniUtil::CreateHashtable(plain);
    } catch (const std::exception&) {
        ini.reset();  // a key twice
    }
    const bool replaced = plain.find(kReplacementChar) != std::string::npos;
    // Every writer ends the text with a line end; a text cut at a cipher block seldom does.
    const bool whole = !plain.empty() && plain.back() == '\n';
    Wipe(plain);
    if (!ini) return std::nullopt;

    const auto mark = ini->find(INTEGRITY_KEY);
    const bool checked = mark != ini->end();
    if (checked) {
        // Invalid UTF-8 in the deciphered bytes changed some entry, so the hash fails too.
        const std::string* stored = IniUtil::TextOf(mark->second);
        if (!stored || *stored != IntegrityOf(*ini)) return std::nullopt;
        ini->erase(mark);
    } else if (replaced || !whole) {
        return std::nullopt;
    }
    if (ini->size() != TextEntries(*ini).size()) return std::nullopt;  // categories: not a key table
    IniEscape::UnescapeTable(*ini, ESCAPED_KEY);
    Table table = TextEntries(*ini);
    if (table.empty()) return std::nullopt;
    return ReadText{std::move(table), checked};
}

void PlayerPrefsUtil::Save() {
    if (s_savesHeld) return;
    if (RepairRestoredTable()) return;
    ++s_saveCount;
    if (!m_ht || m_ht->empty() || !engine::Engine::HasCurrent()) return;
    // The record of the type not in play changes in memory (closeness, time stamps, repairs).
    PPList::WriteBeforeSave();
    const auto key = SaveKey();
    if (!key) return;
    std::string plain = MakeSaveText(*m_ht);
    if (plain.empty()) return;
    std::string cipher;
    try {
        cipher = Crypt::Encrypt(*key, plain);
    } catch (const std::exception&) {
        Wipe(plain);
        FinishSave("Unexpected! {6314EBF8-ABC8-480A-BB89-792AD7898FE8} The save text could not be enciphered.");
        return;
    }
    Wipe(plain);

    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    const DateTime now = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc);
    prefs.SetString(SAVEDATENAME, std::to_string(now.ToBinary()));
    prefs.SetString(*key, cipher);
    std::optional<std::string> storeFailure;
    if (!prefs.Save()) storeFailure = prefs.lastError();
    std::string why;
    std::optional<std::string> fileFailure;
    if (!SavePersistent(cipher, why)) fileFailure = why;
    CUR_SAVEVAL = cipher;
    FinishSave(SaveFailureText(storeFailure, fileFailure));
}

void PlayerPrefsUtil::FinishSave(const std::string& failure) {
    s_lastSaveFailure = failure;
    if (failure.empty()) {
        s_reportedFailure.clear();  // written again: a later failure is news
        return;
    }
    // A lasting failure (a full disk, a read-only folder) fails every save the same way; its
    // one dialog says it all.
    if (failure == s_reportedFailure) return;
    s_reportedFailure = failure;
    Debug::LogError(failure);
}

void PlayerPrefsUtil::ResetSaveState() {
    s_lastSaveFailure.clear();
    s_reportedFailure.clear();
    g_writeCall = ::write;
}

void PlayerPrefsUtil::SetWriteCallForTest(WriteCall call) { g_writeCall = call ? call : ::write; }

bool PlayerPrefsUtil::SavePersistent(const std::string& val) {
    std::string why;
    return SavePersistent(val, why);
}

bool PlayerPrefsUtil::SavePersistent(const std::string& val, std::string& why) {
    bool ok = false;
    try {
        const std::string path = PERSISTENT_FILE();
        engine::EnsureFolder(engine::Engine::Current().dataDir());
        ok = WriteFileAtomically(path, std::string(kBom) + val, why);
    } catch (const std::exception& e) {
        why = e.what();
        ok = false;
    }
    Debug::Log(ok ? "vvvv SavePersistent OK!" : "vvvv SavePersistent NG!");
    return ok;
}

std::optional<std::string> PlayerPrefsUtil::LoadPersistent() {
    std::optional<std::string> text;
    try {
        const std::string path = PERSISTENT_FILE();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            std::string content;
            char buf[65536];
            bool ok = true;
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    content.append(buf, static_cast<size_t>(n));
                else if (n == 0)
                    break;
                else if (errno != EINTR) {
                    ok = false;
                    break;
                }
            }
            ::close(fd);
            if (ok) text = content.starts_with(kBom) ? content.substr(kBom.size()) : std::move(content);
        }
    } catch (const std::exception&) {
        text.reset();
    }
    Debug::Log(text ? "vvvv LoadPersistent OK!" : "vvvv LoadPersistent NG!");
    return text;
}

std::optional<DateTime> PlayerPrefsUtil::persisit_filedate() {
    struct stat st {};
    if (::stat(PERSISTENT_FILE().c_str(), &st) != 0) {
        // The platform's answer for a file that is not there: its zero file time.
        if (errno == ENOENT || errno == ENOTDIR) return DateTime(1601, 1, 1, DateTimeKind::Utc);
        return std::nullopt;
    }
    constexpr long long kMaxSeconds = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    constexpr long long kMinSeconds = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
    const long long sec = st.st_mtim.tv_sec;
    if (sec < kMinSeconds || sec >= kMaxSeconds) return std::nullopt;
    const long long ticks = DateTime::UnixEpochTicks + sec * TimeSpan::TicksPerSecond + st.st_mtim.tv_nsec / 100;
    return DateTime(ticks, DateTimeKind::Utc);
}

std::optional<DateTime> PlayerPrefsUtil::SaveTime() {
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    if (!prefs.HasKey(SAVEDATENAME)) return DateTime::MinValue();
    const auto packed = ParseUtil::TryParseInteger(prefs.GetString(SAVEDATENAME, ""));
    if (!packed) return DateTime::MinValue();
    return DateTime::TryFromBinary(*packed);
}

void PlayerPrefsUtil::KeepAside(const StoredCopy& copy, bool readable) {
    const char* what = copy.isFile ? "save file" : "preference entry";
    if (copy.isFile) {
        const std::string aside = AsidePath(PERSISTENT_FILE(), readable);
        std::error_code ec;
        std::filesystem::rename(PERSISTENT_FILE(), aside, ec);
        ReportKeptAside(what, readable, ec ? std::nullopt : std::optional<std::string>(aside));
    } else {
        const std::string aside = AsidePath(PERSISTENT_FILE() + ".entry", readable);
        std::string why;
        ReportKeptAside(what, readable,
                        WriteFileAtomically(aside, *copy.text, why) ? std::optional<std::string>(aside) : std::nullopt);
    }
}

void PlayerPrefsUtil::ReportKeptAside(const char* what, bool readable, const std::optional<std::string>& keptAs) {
    const std::string head = std::string("{07DFE353-BC9B-48E4-A171-93C46F168ED7} The stored game's ") + what +
                             (readable ? " was not the one loaded" : " could not be read");
    Debug::LogError(keptAs ? head + "; it was kept as " + std::filesystem::path(*keptAs).filename().string() + "."
                           : head + (readable ? ", and could not be kept aside." : ", nor kept aside."));
}

void PlayerPrefsUtil::Load() {
    if (!engine::Engine::HasCurrent()) return;
    const auto key = SaveKey();
    if (!key) return;  // the stored copies stay untouched for a build that has its pass phrase
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();

    const std::optional<DateTime> saveTime = SaveTime();
    const std::optional<DateTime> fileTime = persisit_filedate();
    const bool hasEntry = prefs.HasKey(*key);
    const bool fileFirst = fileTime && ((saveTime && saveTime->Ticks() < fileTime->Ticks()) || !hasEntry);

    // Both copies are read: whichever is not installed is overwritten by the next save.
    StoredCopy file{true, LoadPersistent(), std::nullopt};
    if (file.text) file.read = ReadCopy(*key, *file.text);
    StoredCopy entry{false, std::nullopt, std::nullopt};
    if (hasEntry) entry.text = prefs.GetString(*key, "");
    if (entry.text) entry.read = ReadCopy(*key, *entry.text);

    StoredCopy& first = fileFirst ? file : entry;
    StoredCopy& second = fileFirst ? entry : file;
    StoredCopy* chosen = first.read ? &first : second.read ? &second : nullptr;
    // A copy without the integrity entry cannot show that it is whole; one with it can.
    if (chosen == &first && second.read && second.read->checked && !first.read->checked) chosen = &second;

    for (const StoredCopy* c : {&first, &second}) {
        if (c == chosen || !c->text || c->text->empty()) continue;
        // An unreadable copy, and a readable one that differs from an installed copy that cannot
        // show it is whole, are kept before the next save overwrites them.
        const bool keep = !c->read || (chosen && !chosen->read->checked && *c->text != *chosen->text);
        if (keep) KeepAside(*c, c->read.has_value());
    }

    if (chosen) {
        Install(std::move(chosen->read->table));
        ApplyToRecords();
    }
    if (!prefs.keptAside().empty()) RebuildDamagedStore(chosen != nullptr);
}

void PlayerPrefsUtil::RebuildDamagedStore(bool installed) {
    const engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    const std::string keptAs = std::filesystem::path(prefs.keptAside()).filename().string();
    Debug::LogError("{F35982C8-1F1F-44B0-8B54-A72FBBB503F9} The preference store was damaged (" + prefs.damage() +
                    "); it was kept as " + keptAs +
                    (installed ? " and rebuilt from the save file." : " and made anew; no stored game could be read."));
    // Without this save the store would stay empty until something else saves.
    if (installed) Save();
}

void PlayerPrefsUtil::apply_to_game(const std::string& setKey, const std::string& val) {
    ApplySaveText(setKey, val, true);
}

void PlayerPrefsUtil::ApplySaveText(const std::string& setKey, const std::string& val, bool recordsSave) {
    if (val.empty()) return;
    auto table = ReadSaveText(setKey, val);
    if (!table) throw std::runtime_error("The save text is unreadable.");
    Install(std::move(*table));
    if (recordsSave) return ApplyToRecords();
    // The sub-cage roster writes itself back and saves, and a change of animal type saves too.
    struct Hold {
        bool before = std::exchange(s_savesHeld, true);
        ~Hold() { s_savesHeld = before; }
    } hold;
    ApplyToRecords();
}

bool PlayerPrefsUtil::RepairRestoredTable() {
    if (!std::exchange(s_restoreRepairPending, false)) return false;
    // Without a repair the table is saved as any other, and nothing waits any more.
    if (!s_restoreRepair) return false;
    s_restoreRepair();
    return true;
}

bool PlayerPrefsUtil::apply_to_game_from_cloud(const std::string& val) {
    try {
        const auto key = SaveKey();
        if (!key) throw std::runtime_error("The save pass phrase setting is missing.");
        // An empty download restores nothing, which is no success.
        if (val.empty()) throw std::runtime_error("The save text is empty.");
        // Until its repair moves the dates on, the restored table counts the time in the cloud
        // as time lived: only the repair may write it.
        ApplySaveText(*key, val, false);
        s_restoreRepairPending = true;
        return true;
    } catch (const std::exception& e) {
        Debug::Log(std::string("{80F8B397-9DF5-42AC-BB7E-F6243BA5A03D} ") + e.what());
        return false;
    }
}

void PlayerPrefsUtil::LoadIni(const std::string& inistr) {
    std::optional<IniTable> ini;
    try {
        ini = IniUtil::CreateHashtable(inistr);
    } catch (const std::exception&) {
        Debug::LogError(
            "Unexpected! {7530F16B-455F-46D3-99C2-AC1D5EB9FC95} The INI text does not read; the key table "
            "is unchanged.");
        return;
    }
    if (ini) Install(TextEntries(*ini));
}

void PlayerPrefsUtil::Install(Table table) {
    s_restoreRepairPending = false;  // whatever waited for a repair is gone
    table.erase(INTEGRITY_KEY);
    table.erase(ESCAPED_KEY);
    m_ht = std::move(table);
}

void PlayerPrefsUtil::ApplyToRecords() {
    Step("new-arrival group", [] {
        if (SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP() == GAD::RGroup::none)
            SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(G::gp().rgroup_best());
    });
    Step("friend list", [] { FriendList::Load(); });
    Step("sub-cages", [] { G::sp().LoadSaveString(); });
    Step("missions", [] { G::mission().LoadSaveData(); });
    Step("per-breed records", [] { PPList::LoadSaveData(); });
    Step("breed in play", [] {
        if (G::play_mode() != PlayMode::TUTORIAL) return;
        const auto hamster = PPList::GetItem(AnimalType::HAMSTER);
        const auto jungarian = PPList::GetItem(AnimalType::JUNGARIAN);
        const AnimalType live = SettingsSaves::animalType();
        if (live == AnimalType::HAMSTER && jungarian && jungarian->playMode == PlayMode::PLAY)
            PPList::ExchangePP(AnimalType::JUNGARIAN);
        else if (live == AnimalType::JUNGARIAN && hamster && hamster->playMode == PlayMode::PLAY)
            PPList::ExchangePP(AnimalType::HAMSTER);
    });
    Step("skin repair", RepairSkins);
}

void PlayerPrefsUtil::RepairSkins() {
    if (SettingsSaves::R501_SKINRESTORE()) return;
    SettingsSaves::set_R501_SKINRESTORE(true);
    if (G::play_mode() != PlayMode::PLAY) return;

    const std::vector<std::string> remote = SkinUtil::get_remote_skin_list();
    auto qualifies = [&remote](const std::string& skin, HAMSTERTYPE type, AnimalType animal) {
        if (skin.empty() || (type != HAMSTERTYPE::GOLDEN && type != HAMSTERTYPE::DJAN_NORMAL)) return false;
        if (HamsterTypeUtil::GetAnimalType(HAMSTERTYPE::NONE, skin) != animal) return false;
        // The skin's own line, not one that merely contains its name.
        return std::any_of(remote.begin(), remote.end(),
                           [&skin](const std::string& line) { return RemoteSkin::NameOf(line) == skin; });
    };

    bool changed = false;
    if (qualifies(SettingsSaves::HAMSKIN().value_or(""), SettingsSaves::HAMTYPE(), SettingsSaves::animalType())) {
        SettingsSaves::set_HAMTYPE(HAMSTERTYPE::NONE);
        changed = true;
    }
    if (G::pplist && G::pplist->size() == 2) {
        for (const auto& item : *G::pplist) {
            if (item && item->playMode == PlayMode::PLAY &&
                qualifies(item->ham_skin, item->ham_type, item->animalType)) {
                item->ham_type = HAMSTERTYPE::NONE;
                changed = true;
            }
        }
    }
    if (changed) G::error_hamtype_skin1 = true;
}

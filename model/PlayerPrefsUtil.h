#pragma once
// The one key table behind the persistent settings: texts by GUID key, kept in memory and written
// as a whole by Save, enciphered, to two places: an entry of the platform preference store and the
// save file "KIVORAL.dat" in the data folder. Load picks the better readable copy at start-up.
//
// A copy is readable when its Base64 and container decode, its table reads without error and is
// not empty, and its integrity entry (INTEGRITY_KEY, a hash of all other entries, written first)
// matches; a copy without one, written before the entry existed, must carry no replacement
// character, the mark that the cipher found invalid UTF-8, and must end in a line end, as a text
// that was not cut does. Nothing of a copy is applied, and nothing is saved, before it has been
// found readable, and no load lets the next save overwrite a copy it did not install unless that
// copy is superseded by one the integrity entry vouches for.
//
// The save pass phrase is the packaged setting SAVEKY_SETTING; no log line, message or exception
// text carries it or the plain save text. All members are static; main thread only.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

#include "model/LogicUtil.h"
#include "util/DateTime.h"

class PlayerPrefsUtil {
public:
    using Table = std::map<std::string, std::string>;

    // Name of the preference entry that holds the time of the last save.
    static constexpr const char* SAVEDATENAME = "savedate";
    // The save file in the data folder.
    static constexpr const char* SAVEFILENAME = "KIVORAL.dat";
    // Where the save pass phrase is packaged: key SAVEKY_ENTRY of category SAVEKY_CATEGORY.
    static constexpr const char* SAVEKY_SETTING = "SettingIni/savekey.ini";
    static constexpr const char* SAVEKY_CATEGORY = "save_store";
    static constexpr const char* SAVEKY_ENTRY = "SAVEKY";
    // The entry of the save text that holds the hash of all its other entries. It lives only in
    // the stored copies, never in the table.
    static constexpr const char* INTEGRITY_KEY = "{82867A80-64D6-4F30-8F19-12D783D24C23}";
    // The entry of the save text that lists the entries written encoded, because the INI format
    // cannot hold their values as they are (IniEscape). Like INTEGRITY_KEY, never in the table.
    static constexpr const char* ESCAPED_KEY = "{C4709C00-3DDE-4F96-891C-4DCF1EBBE706}";

    // The enciphered text written by the last Save; none before the first. The cloud backup
    // uploads it.
    static inline std::optional<std::string> CUR_SAVEVAL;

    // True when the table exists and holds the key.
    static bool HasKey(const std::string& key);
    // The text under the key, or none when there is no table or no such key.
    static std::optional<std::string> GetString(const std::string& key);
    // Makes the table when there is none and stores the value. A key that is empty or does not
    // begin with "{" is reported as "Strange key <key>" and stored all the same.
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    // The stored text as an integer: integer text, or a decimal number truncated toward zero; the
    // fallback when absent, empty, no number, or the smallest 32-bit integer.
    static int GetInt(const std::string& key, int fallback);
    static void SetInt(const std::string& key, int value);
    // The stored text as a float; the fallback when absent, empty or no number.
    static float GetFloat(const std::string& key, float fallback);
    // Stores the shortest decimal text that reads back as the same float.
    static void SetFloat(const std::string& key, float value);

    // Writes the whole table: "savedate", the entry named by the save key, a flush of the
    // preference store, the save file, then CUR_SAVEVAL. Nothing is written without a table, a
    // table without entries, a running engine or the pass phrase setting. A copy that could not
    // be written is reported with one error line naming the copy (or both) and the system's
    // reason; the same failure again is not reported again until a save has written both copies, so a
    // lasting failure opens one dialog, not one per save.
    static void Save();
    // True when the last save that had something to write left a copy unwritten; its error
    // text is lastSaveFailure().
    static bool lastSaveFailed() { return !s_lastSaveFailure.empty(); }
    static const std::string& lastSaveFailure() { return s_lastSaveFailure; }
    // Installs the better readable stored copy at start-up and lets the records rebuild from it:
    // a save file newer than "savedate" (or with no preference entry) first, else the preference
    // entry first; an unreadable first choice gives way to the other, and a copy without the
    // integrity entry to one with it. When neither is readable the table stays absent. An
    // unreadable copy is kept aside in the data folder with an error line, and so is a readable
    // copy that differs from an installed one without the integrity entry. A preference store
    // that opened damaged (kept aside by the store, which starts empty) is reported once and
    // rebuilt at once by a save of the installed table, the save file's.
    static void Load();
    // Deciphers val with setKey, installs the table and lets the records load. An empty val changes
    // nothing. Throws std::runtime_error, with the table unchanged, when val is unreadable.
    static void apply_to_game(const std::string& setKey, const std::string& val);
    // apply_to_game under the save key; false, with the log line
    // "{80F8B397-9DF5-42AC-BB7E-F6243BA5A03D} " and the reason, when the text is empty or unreadable.
    // The records load without saving, and the table installed waits for its restore repair: the
    // first save asked for after it runs the repair instead, whose own save writes the table.
    static bool apply_to_game_from_cloud(const std::string& val);
    // The repair a table restored from the cloud needs before it is first saved (it saves the
    // table); none: such a table is saved as any other.
    using RestoreRepair = void (*)();
    static void SetRestoreRepair(RestoreRepair repair) { s_restoreRepair = repair; }
    // A restored table waits for its repair.
    static bool restoreRepairPending() { return s_restoreRepairPending; }
    // Runs the repair of a restored table that waits for it; false when none waits or no repair
    // is set (the table then waits no more).
    static bool RepairRestoredTable();
    // Replaces the table with the one read from plain INI text; nothing else runs. An unreadable
    // text leaves the table as it was.
    static void LoadIni(const std::string& inistr);

    // The save file: written through a temporary file, flushed to disk and renamed over the old
    // one, so that a crash leaves either the old file or the new one. False when it failed, with
    // the system's reason in why.
    static bool SavePersistent(const std::string& val, std::string& why);
    static bool SavePersistent(const std::string& val);
    // The one call that writes file bytes (::write by default). Tests put a failing one in its
    // place to see a full disk; nullptr restores ::write.
    using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
    static void SetWriteCallForTest(WriteCall call);
    // The text of the save file without its byte-order mark; none when it cannot be read.
    static std::optional<std::string> LoadPersistent();
    // The save file's last write time in UTC: 1601-01-01 when there is no file, none when the
    // query fails.
    static std::optional<DateTime> persisit_filedate();
    // The data folder joined with SAVEFILENAME.
    static std::string PERSISTENT_FILE();

    // The save pass phrase: 13 ASCII letters ending in a digit, read once from the packaged
    // setting; none (with an error line) when it is missing or malformed.
    static std::optional<std::string> SAVEKY();
    // The lower-case hexadecimal MD5 of the pass phrase: the preference entry's name and the
    // cipher's password. None without the pass phrase.
    static std::optional<std::string> SaveKey();
    // The table that a stored copy holds, or none when the copy is unreadable (see above).
    static std::optional<Table> ReadSaveText(const std::string& setKey, const std::string& text);
    // The plain save text of a table: the integrity entry, then every entry, a value the INI
    // format cannot hold encoded (ESCAPED_KEY); entries whose keys it cannot hold are left out
    // with an error line naming those keys.
    static std::string MakeSaveText(const Table& table);

    // ---- Short export for the pet hotel ----
    // The name of the short text's last line: the parent album's event flags, packed.
    static constexpr const char* INTERNAL_EVENTLIST_KEY = "cevlist";
    // Saves, then writes every entry of the table but the parent album's flags under its short
    // name from "SettingIni/savekey.ini" (an entry without one is left out with an error line), a
    // multi-line value in the block form the INI reader reads back whole, and last, with no line
    // break after it, "cevlist=" and the packed flags of the parent album.
    static std::string Create_shortdata();
    // Applies a short text to the table and saves. False, with nothing applied or saved, for an
    // empty text, a name twice, a name savekey.ini lacks or that the table never held, a value
    // that does not fit its key's stored form, or flags that do not unpack.
    static bool Restore_shortdata(const std::string& shortdata);
    // The album flags packed as "min,max,bytes...": two bits per event number from min to max
    // (p, then v), low bit first. Motions the parent event list lacks are left out with an error.
    static std::string Compress_eventdic(const LogicUtil::EventPlayedDic& dic);
    // The flags of a packed text by motion name; none when a piece is no integer, a byte is out
    // of 0..255 or the bytes do not cover the range (checked before anything is read).
    static std::optional<LogicUtil::EventPlayedDic> Decompress_eventdic(const std::string& text);

    // The whole table (none before first use).
    static const std::optional<Table>& table() { return m_ht; }
    static void ResetTable() {
        m_ht.reset();
        s_restoreRepairPending = false;
    }
    // No table, no saved text, no failed save and no restore repair; the pass phrase lookup stays
    // cached for the run.
    static void ResetStatics() {
        ResetTable();
        CUR_SAVEVAL.reset();
        ResetSaveState();
        s_restoreRepair = nullptr;
        s_restoreRepairPending = false;
    }
    // Puts back a table taken with table(); nothing else runs.
    static void SetTable(std::optional<Table> table) { m_ht = std::move(table); }
    // The number of Save calls since start, also those that had nothing to write, but not those
    // made while a restored table's records load (they write nothing) nor one that ran the
    // restore repair instead (the repair's own save counts).
    static int saveCount() { return s_saveCount; }
    // Forgets the last save's failure and what has been reported, and restores ::write.
    static void ResetSaveState();

private:
    static void CheckKey(const std::string& key);
    static void Install(Table table);
    static void ApplyToRecords();
    // Installs a readable val and lets the records load, their saves held when recordsSave is false.
    static void ApplySaveText(const std::string& setKey, const std::string& val, bool recordsSave);
    static void RepairSkins();
    static std::optional<DateTime> SaveTime();
    // A stored copy as read: the table and whether the integrity entry vouched for it.
    struct ReadText {
        Table table;
        bool checked = false;
    };
    struct StoredCopy {
        bool isFile;
        std::optional<std::string> text;
        std::optional<ReadText> read;
    };
    static std::optional<ReadText> ReadCopy(const std::string& setKey, const std::string& text);
    // Renames the save file, or writes the preference entry's text, beside the save file under
    // a new ".unreadable-" name (".kept-" for a copy that reads), and reports it with an error line.
    static void KeepAside(const StoredCopy& copy, bool readable);
    static void ReportKeptAside(const char* what, bool readable, const std::optional<std::string>& keptAs);
    // Records how a save ended (empty: both copies written) and reports a failure not reported yet.
    static void FinishSave(const std::string& failure);
    // Reports a preference store that opened damaged and rebuilds it from the installed table.
    static void RebuildDamagedStore(bool installed);

    // The key table: none until Load installs one or the first setter makes one.
    static inline std::optional<Table> m_ht;
    static inline std::optional<std::string> s_passPhrase;
    static inline bool s_passPhraseMissing = false;
    static inline int s_saveCount = 0;
    // Saves asked for now write nothing: a restored table's records are loading.
    static inline bool s_savesHeld = false;
    static inline RestoreRepair s_restoreRepair = nullptr;
    static inline bool s_restoreRepairPending = false;
    static inline std::string s_lastSaveFailure;
    static inline std::string s_reportedFailure;
};

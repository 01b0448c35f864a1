// Which stored copy Load installs, how a damaged copy is turned away, and a save text made and
// read by a separate small tool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/PlayMode.h"
#include "engine/PreferenceStore.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/Base64Util.h"
#include "util/Crypt.h"
#include "util/Rijndael256.h"

namespace {

using P = PlayerPrefsUtil;
using Table = P::Table;

// The save text built byte by byte from the format's description: Base64 of a 16-byte salt, a
// 32-byte vector and Rijndael-256-CBC cipher blocks (zero fill) under a 16-byte PBKDF2-HMAC-SHA1
// key of 1,000 rounds, the password being the MD5 hex of the pass phrase. Only the Rijndael block
// function is shared with the product; everything else is OpenSSL or written here.
namespace tool {

using Bytes = std::vector<unsigned char>;

std::string Md5Hex(const std::string& s) {
    // MD5 yields 16 bytes, so the result has 32 lower-case digits. The bytes are unsigned so that
    // a value such as 0xC3 prints as two digits and is not sign-extended.
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(s.data(), s.size(), d, &n, EVP_md5(), nullptr);
    std::string out;
    char buf[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", d[i]);
        out += buf;
    }
    return out;
}

// The pass phrase as the packaged setting holds it, read line by line.
std::string PassPhrase() {
    std::ifstream in(std::string(HAMSTER_RESOURCES_DIR) + "/SettingIni/savekey.ini");
    std::string line;
    bool inStore = false;
    // A section header has to match as a whole line, and the first matching key inside that
    // section wins. A missing file or key gives an empty string.
    while (std::getline(in, line)) {
        if (line.rfind("[", 0) == 0)
            inStore = line == "[save_store]";
        else if (inStore && line.rfind("SAVEKY=", 0) == 0)
            return line.substr(7);
    }
    return {};
}

Bytes Key(const std::string& password, const unsigned char* salt) {
    // The salt pointer must lead to at least 16 bytes. Decipher passes the start of the whole
    // decoded text, because the salt comes first there.
    Bytes key(16);
    PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt, 16, 1000, 16, key.data());
    return key;
}

std::string Encipher(const std::string& password, const std::string& plain) {
    // Salt and vector are drawn afresh on each call, so enciphering the same text twice gives two
    // different results.
    Bytes salt(16), iv(32);
    RAND_bytes(salt.data(), 16);
    RAND_bytes(iv.data(), 32);
    Bytes body(plain.begin(), plain.end());
    // Rounds up to whole 32-byte blocks: 33 bytes become 64, 32 stay 32, and an empty text stays
    // empty, leaving only the 48 bytes of salt and vector.
    body.resize((body.size() + 31) / 32 * 32, 0);
    const Rijndael256 cipher(Key(password, salt.data()));
    Bytes prev = iv;
    for (size_t at = 0; at < body.size(); at += 32) {
        // Each block is mixed with the cipher block before it, the first with the vector, and is
        // then enciphered in place. That is why prev is taken from body only after the call.
        for (size_t i = 0; i < 32; ++i) body[at + i] ^= prev[i];
        cipher.EncryptBlock(&body[at], &body[at]);
        prev.assign(body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at) + 32);
    }
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    // Four characters for every three bytes begun: 80 bytes need 27 groups, or 108 characters.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((all.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), all.data(), static_cast<int>(all.size()));
    return text;
}

// The deciphered bytes, NUL fill removed at both ends.
std::string Decipher(const std::string& password, const std::string& text) {
    // The text has to hold at least the salt and vector, which is 64 characters, since both are
    // read below without a length check.
    Bytes all(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(all.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return "<no base64>";
    // EVP_DecodeBlock counts padding as decoded bytes, so each '=' at the end takes one off: 108
    // characters give 81, less one '=' leaves the 80 that were enciphered.
    all.resize(static_cast<size_t>(n) - static_cast<size_t>(std::count(text.end() - 2, text.end(), '=')));
    const Rijndael256 cipher(Key(password, all.data()));
    Bytes prev(all.begin() + 16, all.begin() + 48);
    std::string plain;
    // Starts behind the 48 bytes of salt and vector and takes whole blocks only; a shorter rest at
    // the end is ignored.
    for (size_t at = 48; at + 32 <= all.size(); at += 32) {
        unsigned char block[32];
        cipher.DecryptBlock(&all[at], block);
        for (size_t i = 0; i < 32; ++i) plain.push_back(static_cast<char>(block[i] ^ prev[i]));
        prev.assign(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at) + 32);
    }
    const size_t first = plain.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    return plain.substr(first, plain.find_last_not_of('\0') - first + 1);
}

// The integrity line: MD5 hex of every entry as "<length>:<key><length>:<value>" in key order.
std::string IntegrityLine(const Table& entries) {
    std::string canonical;
    // The entry {A1}=ok adds "4:{A1}2:ok". The lengths count bytes, not characters, and keep a
    // character from moving between key and value without changing the hash.
    for (const auto& [k, v] : entries)
        canonical += std::to_string(k.size()) + ":" + k + std::to_string(v.size()) + ":" + v;
    return std::string(P::INTEGRITY_KEY) + "=" + Md5Hex(canonical) + "\n";
}

std::string Lines(const Table& entries) {
    std::string out;
    // Values are copied as they are, so only a table of one-line values can be expected to read
    // back the same from this text.
    for (const auto& [k, v] : entries) out += k + "=" + v + "\n";
    return out;
}

std::string Password() { return Md5Hex(PassPhrase()); }

}  // namespace tool

// The UTF-8 byte order mark. The save file carries these three bytes before the Base64 text, while
// the preference entry holds the same text without them.
constexpr const char* kBom = "\xEF\xBB\xBF";

// A table of a dozen entries: a plain text of many cipher blocks, with one-line and block values.
Table Sample(const std::string& tag) {
    Table t;
    // The keys count up from 10, so the one ending in 13 holds value 3. The tag goes into every
    // value, which lets a test tell from any entry which table was loaded.
    for (int i = 0; i < 10; ++i)
        t["{5A3C0000-0000-4000-8000-0000000000" + std::to_string(10 + i) + "}"] = tag + " value " + std::to_string(i);
    t["{5A3C0000-0000-4000-8000-000000000099}"] = std::string(60, 'L') + tag;
    t["{5A3C0000-0000-4000-8000-000000000098}"] = "two\nlines " + tag;
    return t;
}

class LoadTest : public TestWorld {
protected:
    void SetUp() override {
        // The base has to be set up first, because engine() is used right after it. Only error
        // messages are collected, so that a test can count the complaints about unreadable copies.
        TestWorld::SetUp();
        Reset();
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    void TearDown() override {
        Reset();
        TestWorld::TearDown();
    }
    // Everything cleared here is static and would otherwise carry over into the next test.
    // PP::current matters at teardown too: a test may have pointed it at a local PP that no longer
    // exists by then.
    static void Reset() {
        P::ResetTable();
        P::CUR_SAVEVAL.reset();
        G::pplist.reset();
        G::error_hamtype_skin1 = false;
        PP::current = nullptr;
    }

    std::string SaveKey() { return P::SaveKey().value(); }
    std::string FilePath() const { return m_dataDir + "/KIVORAL.dat"; }

    // The enciphered text of a table, as Save makes it.
    std::string CipherOf(const Table& t) { return Crypt::Encrypt(SaveKey(), P::MakeSaveText(t)); }

    // Saves the table through the product (both copies), then sets the save time.
    std::string SaveBoth(const Table& t, const DateTime& saveTime) {
        P::ResetTable();
        for (const auto& [k, v] : t) P::SetString(k, v);
        // The save time is set after this call so that tests compare file times with a known
        // moment and not with the time of the run. The text returned is the enciphered one without
        // the mark.
        P::Save();
        SetSaveDate(std::to_string(saveTime.Ticks() | (1LL << 62)));
        return *P::CUR_SAVEVAL;
    }
    void SetEntry(const std::optional<std::string>& text) {
        // An empty optional removes the entry, which is a different case from an entry holding an
        // unreadable text.
        if (text)
            engine().prefs().SetString(SaveKey(), *text);
        else
            engine().prefs().DeleteKey(SaveKey());
        // Writes the change out at once, so that StoredOnDisk, which opens the database
        // separately, can see it.
        ASSERT_TRUE(engine().prefs().Save());
    }
    void SetSaveDate(const std::optional<std::string>& text) {
        if (text)
            engine().prefs().SetString("savedate", *text);
        else
            engine().prefs().DeleteKey("savedate");
        ASSERT_TRUE(engine().prefs().Save());
    }
    void WriteFile(const std::string& bytes, const DateTime& writeTime) {
        // The stream is a temporary and closes at the end of this statement. The time has to be
        // set after that, since a later flush would replace it with the current time.
        std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bytes;
        SetFileTime(writeTime);
    }
    void SetFileTime(const DateTime& t) {
        const long long since = t.Ticks() - DateTime::UnixEpochTicks;
        // Ticks are 100 nanoseconds: 15,000,000 of them since 1970 give 1 second and 500,000,000
        // nanoseconds. The time must not lie before 1970, or the remainder would be negative.
        const timespec ts{static_cast<time_t>(since / 10'000'000), static_cast<long>(since % 10'000'000) * 100};
        const timespec both[2] = {ts, ts};
        ASSERT_EQ(::utimensat(AT_FDCWD, FilePath().c_str(), both, 0), 0);
    }
    std::string StoredOnDisk(const std::string& key) {
        // A second store on the same database shows what was really written, not what the engine's
        // own store holds in memory.
        engine::PreferenceStore disk(m_dataDir + "/prefs.sqlite3");
        return disk.GetString(key, "<none>");
    }
    // The table without the entries that applying a loaded table adds (the one-time repair's
    // flag, the closeness written back, the new-arrival group filled from it and the sub-cage
    // roster written back).
    static Table WithoutApplied(Table t) {
        // Keys that are absent do no harm here. A test that puts one of these entries into its
        // table has to check it through SettingsSaves, because comparing tables no longer covers
        // it.
        for (const char* added :
             {SettingsSaves::R501_SKINRESTORE_KEY, SettingsSaves::CLOSENESS_KEY, SettingsSaves::CLOSENESS_BEST_KEY,
              SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY, SettingsSaves::SUBCALGEDATA_KEY,
              SettingsSaves::SUBCAGE_ITEMMAX_KEY})
            t.erase(added);
        return t;
    }
    // The table Load installs, without the entries that applying it adds.
    std::optional<Table> Loaded() {
        // Emptied first, so that a load which installs nothing gives no table instead of the one
        // left from before.
        P::ResetTable();
        P::Load();
        std::optional<Table> t = P::table();
        if (t) t = WithoutApplied(*t);
        return t;
    }
    // The table a stored copy deciphers to, without the entries that applying adds; none when
    // it does not read.
    std::optional<Table> StoredTable(const std::string& text) {
        std::optional<Table> t = P::ReadSaveText(*P::SaveKey(), text);
        if (t) t = WithoutApplied(*t);
        return t;
    }
    // The save file and every copy kept aside, so that a case starts from an empty folder.
    void RemoveSaveFiles() const {
        for (const auto& e : std::filesystem::directory_iterator(m_dataDir))
            if (e.path().filename().string().rfind("KIVORAL.dat", 0) == 0) std::filesystem::remove(e.path());
    }
    // Counts only copies set aside as unreadable. Readable entries kept under an ".entry.kept-"
    // name are not included.
    int KeptAside() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_dataDir))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> m_errors;
    int m_sub = 0;
    // The reference save time; tests place the file a number of seconds before or after it.
    const DateTime m_t0{2030, 3, 4, 5, 6, 7, DateTimeKind::Utc};
};

}  // namespace

TEST_F(LoadTest, TheSourceFollowsTheSaveTimeTheFileTimeAndReadability) {
    enum class Want { Entry, File, Nothing };
    struct Case {
        const char* name;
        // False means no entry at all, except in the case named "entry unreadable", where the name
        // makes the loop store garbage instead.
        bool entry;
        std::optional<std::string> saveDate;  // none: no "savedate"; "#": the save time
        std::optional<std::string> file;      // none: no file; "#": the file's table
        int fileSecondsAfter;
        Want want;
    };
    const std::string t = "#";
    // The file has to be strictly newer than the save time to come first: one second later it
    // wins, at the same second the entry does. Without a usable save time the file wins even when
    // it is 100 seconds older, and a copy that gives no entries yields to the other.
    const Case cases[] = {
        {"file newer", true, t, t, 1, Want::File},
        {"file as old", true, t, t, 0, Want::Entry},
        {"file older", true, t, t, -1, Want::Entry},
        {"no savedate", true, std::nullopt, t, -100, Want::File},
        {"savedate no number", true, "soon", t, -100, Want::File},
        {"no file", true, t, std::nullopt, 0, Want::Entry},
        {"no entry", false, t, t, -100, Want::File},
        {"nothing", false, std::nullopt, std::nullopt, 0, Want::Nothing},
        {"file empty", true, t, "", 1, Want::Entry},
        {"file only a mark", true, t, kBom, 1, Want::Entry},
        {"file no container", true, t, std::string(kBom) + "not Base64 at all", 1, Want::Entry},
        {"file of no entries", true, t, "empty table", 1, Want::Entry},
        {"entry unreadable", false, t, t, -100, Want::File},
    };
    const Table entryTable = Sample("entry"), fileTable = Sample("file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().prefs().DeleteAll();
        ASSERT_TRUE(engine().prefs().Save());
        RemoveSaveFiles();
        SaveBoth(entryTable, m_t0);
        if (!c.entry)
            SetEntry(std::string(c.name) == "entry unreadable" ? std::optional<std::string>("garbage") : std::nullopt);
        SetSaveDate(c.saveDate == t ? std::optional<std::string>(std::to_string(m_t0.Ticks() | (1LL << 62)))
                                    : c.saveDate);
        // SaveBoth has just written a file of its own, which would otherwise stand in for the
        // missing one in the cases without a file.
        std::filesystem::remove(FilePath());
        if (c.file) {
            std::string bytes = *c.file;
            if (bytes == t) bytes = kBom + CipherOf(fileTable);
            // This text deciphers without error but holds only a comment line, so it tests the
            // rule that a table without entries does not count as a save.
            if (bytes == "empty table") bytes = kBom + Crypt::Encrypt(SaveKey(), "; nothing but a comment\n");
            WriteFile(bytes, m_t0.AddSeconds(c.fileSecondsAfter));
        }

        const auto loaded = Loaded();
        switch (c.want) {
            case Want::Entry:
                EXPECT_EQ(loaded, entryTable);
                break;
            case Want::File:
                EXPECT_EQ(loaded, fileTable);
                break;
            case Want::Nothing:
                EXPECT_FALSE(loaded.has_value());
                break;
        }
    }
}

TEST_F(LoadTest, ADamagedFileIsTurnedAwayAndTheEntryStaysAsItWas) {
    const Table good = Sample("good");
    const std::string entry = SaveBoth(good, m_t0);
    const std::string file = kBom + entry;

    struct Bad {
        std::string name;
        std::string bytes;
    };
    std::vector<Bad> bad;
    // Cuts: inside the mark, right after it, anywhere in the text, and every cut that leaves a
    // whole container (no Base64 padding, 48 + 96k bytes), which deciphers to a true beginning.
    std::vector<size_t> cuts = {0, 1, 2, 3, 4, 5, 7, 50, file.size() / 2, file.size() - 2, file.size() - 1};
    std::vector<size_t> containerCuts;
    // 64 characters are the 48 bytes of salt and vector. Each further 128 are 96 bytes, the
    // smallest step that is both whole 32-byte blocks and whole Base64 groups, so the cuts fall at
    // 64, 192, 320 and so on behind the mark.
    for (size_t chars = 64; 3 + chars < file.size(); chars += 128) containerCuts.push_back(3 + chars);
    ASSERT_GE(containerCuts.size(), 3u) << "the sample must span several containers";
    cuts.insert(cuts.end(), containerCuts.begin(), containerCuts.end());
    for (size_t cut : cuts) bad.push_back({"cut at " + std::to_string(cut), file.substr(0, cut)});
    // Deciphering accepts these cuts without complaint, so turning them away has to come from
    // checking the text that results.
    for (size_t cut : containerCuts)
        EXPECT_NO_THROW(Crypt::Decrypt(SaveKey(), file.substr(3, cut - 3))) << "a whole container at " << cut;

    // A fixed seed gives the same noise in every run.
    std::mt19937 rng(20240601);
    std::string noise(900, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    bad.push_back({"random bytes", noise});
    bad.push_back({"a key twice", kBom + Crypt::Encrypt(SaveKey(), "{A1}=1\n{A1}=2\n{B2}=3\n")});
    bad.push_back({"no entries", kBom + Crypt::Encrypt(SaveKey(), "")});
    bad.push_back({"other pass phrase", kBom + Crypt::Encrypt(Crypt::GetHash("OtherPhraseX1"), P::MakeSaveText(good))});
    // 0xC3 opens a two-byte sequence and '(' cannot continue it. The text is made with the tool so
    // that these raw bytes reach the loader as they are.
    bad.push_back(
        {"invalid UTF-8 without integrity", kBom + tool::Encipher(tool::Password(), "{A1}=ok\n{B2}=bad\xC3(\n")});
    {
        // Here the hash is right for the raw bytes, so only the check of the encoding can turn the
        // text away.
        const Table raw{{"{A1}", "ok"}, {"{B2}", "bad\xC3("}};
        bad.push_back({"invalid UTF-8 with integrity",
                       kBom + tool::Encipher(tool::Password(), tool::IntegrityLine(raw) + tool::Lines(raw))});
        // The reverse case: the text is valid UTF-8, but the hash was made from the earlier value,
        // so only the integrity check can notice.
        Table changed = raw;
        changed["{B2}"] = "changed after hashing";
        bad.push_back({"changed entry",
                       kBom + tool::Encipher(tool::Password(), tool::IntegrityLine(raw) + tool::Lines(changed))});
    }

    // The folder is not emptied between these cases, so the number of copies set aside adds up
    // over the loop.
    int aside = 0;
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        WriteFile(b.bytes, m_t0.AddSeconds(10));  // newer than the save time, so it is tried first
        std::optional<Table> loaded;
        // The damage must not reach the caller as an exception; the load falls back to the entry
        // by itself.
        EXPECT_NO_THROW(loaded = Loaded());
        EXPECT_EQ(loaded, good);
        // Applying the table writes the roster back and saves: both copies hold the good table
        // again, never the damaged one.
        EXPECT_EQ(StoredTable(StoredOnDisk(SaveKey())), good);
        EXPECT_NE(StoredOnDisk("savedate"), "<none>");
        std::ifstream in(FilePath(), std::ios::binary);
        const std::string fileNow((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(fileNow.rfind(kBom, 0), 0u);
        EXPECT_EQ(StoredTable(fileNow.substr(3)), good);
        // An empty file and one holding only the mark have nothing worth keeping. The cuts at 0
        // and 3 therefore add no copy, while those at 1 and 2 leave part of the mark and do.
        const bool holdsSomething = !b.bytes.empty() && b.bytes != kBom;
        if (holdsSomething) ++aside;
        EXPECT_EQ(KeptAside(), aside);
    }
    // The game goes on: the next save writes both copies again.
    P::SetString("{5A3C0000-0000-4000-8000-000000000010}", "after");
    P::Save();
    EXPECT_EQ(Loaded()->at("{5A3C0000-0000-4000-8000-000000000010}"), "after");
}

TEST_F(LoadTest, AnUnreadableEntryGivesWayToAReadableOlderFile) {
    const Table good = Sample("file");
    SaveBoth(good, m_t0);
    // Sixty seconds older than the save time, so the entry is tried first and the file serves only
    // because the entry fails.
    SetFileTime(m_t0.AddSeconds(-60));
    SetEntry("AAAA");  // Base64, but no container
    EXPECT_EQ(Loaded(), good);
    EXPECT_EQ(KeptAside(), 1);  // the entry's text, written beside the save file
}

TEST_F(LoadTest, WhenNeitherCopyReadsTheGameStartsFreshAndBothAreKept) {
    SaveBoth(Sample("x"), m_t0);
    SetEntry("entry garbage");
    WriteFile(std::string(kBom) + "file garbage", m_t0.AddSeconds(5));
    EXPECT_FALSE(Loaded().has_value());
    // The unreadable file was moved aside under another name, so the next save cannot overwrite
    // it.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(m_dataDir)) {
        if (e.path().filename().string().find(".unreadable-") == std::string::npos) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        kept.push_back(ss.str());
    }
    // Directory order is not defined. Strings compare by unsigned byte, so the text beginning with
    // 'e' comes before the one beginning with the mark's 0xEF.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"entry garbage", std::string(kBom) + "file garbage"}));
    EXPECT_EQ(StoredOnDisk(SaveKey()), "entry garbage");  // nothing is deleted
    int lines = 0;
    // One message is expected for each of the two copies.
    for (const auto& e : m_errors) lines += e.find("could not be read") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST_F(LoadTest, ATableWithoutTheIntegrityEntryIsAcceptedAsBefore) {
    const Table legacy{{"{A1}", "1"}, {"{B2}", "two"}};
    // No entry and no save time exist here, so the file is the only source and must be accepted on
    // its own.
    WriteFile(kBom + tool::Encipher(tool::Password(), tool::Lines(legacy)), m_t0);
    EXPECT_EQ(Loaded(), legacy);
}

// Old-format copies carry no length or hash: a file cut at a whole cipher block still deciphers.
TEST_F(LoadTest, ACutOldFormatFileNeverCostsThePreferenceEntryItsTable) {
    Table good;
    for (int i = 0; i < 20; ++i)
        good["{6B4D0000-0000-4000-8000-0000000000" + std::to_string(10 + i) + "}"] = "value number " + std::to_string(i);
    // The same table enciphered twice gives two different texts. The comparison at the end of the
    // loop can therefore tell that the copy kept is the entry's own text and not one made from the
    // file.
    const std::string entryText = tool::Encipher(tool::Password(), tool::Lines(good));
    const std::string fileText = tool::Encipher(tool::Password(), tool::Lines(good));
    int cuts = 0;
    for (size_t chars = 64; chars < fileText.size(); chars += 128) {
        SCOPED_TRACE("cut after " + std::to_string(chars) + " characters");
        ++cuts;
        RemoveSaveFiles();
        SetEntry(entryText);
        SetSaveDate(std::to_string(m_t0.Ticks() | (1LL << 62)));
        const std::string cut = fileText.substr(0, chars);
        WriteFile(kBom + cut, m_t0.AddSeconds(10));  // newer than the save time, so it is tried first
        // The tool shows where the cut falls in the plain text, which decides which of the two
        // outcomes below is expected.
        const std::string plain = tool::Decipher(tool::Password(), cut);
        ASSERT_LT(plain.size(), tool::Lines(good).size());

        const auto loaded = Loaded();
        // The first cut leaves salt and vector only, so its plain text is empty and is treated
        // like one that stops inside a line.
        if (plain.empty() || plain.back() != '\n') {
            // The text stops inside a line: it is no whole text, and the entry serves.
            EXPECT_EQ(loaded, good);
            EXPECT_EQ(StoredTable(StoredOnDisk(SaveKey())), good);
            continue;
        }
        // Cut right after a line: the file reads, but the entry is kept byte for byte.
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(m_dataDir)) {
            if (e.path().filename().string().find(".entry.kept-") == std::string::npos) continue;
            std::ifstream in(e.path(), std::ios::binary);
            kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(kept, std::vector<std::string>{entryText});
    }
    EXPECT_GE(cuts, 3) << "the table must span several containers";
}

TEST_F(LoadTest, ACopyWithTheIntegrityEntryWinsOverANewerOneWithout) {
    const Table checked = Sample("checked"), legacy = Sample("legacy");
    SaveBoth(checked, m_t0);
    WriteFile(kBom + tool::Encipher(tool::Password(), tool::Lines(legacy)), m_t0.AddSeconds(30));
    // The file is 30 seconds newer and would come first by time alone, but it carries no integrity
    // line. Being passed over for that reason does not make it unreadable, so nothing is set
    // aside.
    EXPECT_EQ(Loaded(), checked);
    EXPECT_EQ(KeptAside(), 0);
}

TEST_F(LoadTest, ASaveTextMadeByTheSeparateToolLoads) {
    // The third value has six characters but 18 bytes in UTF-8. The load succeeds only if both
    // sides count the length in bytes.
    const Table t{{"{A1}", "eins"}, {"{B2}", "zwei"}, {"{C3}", "日本語の名前"}};
    WriteFile(kBom + tool::Encipher(tool::Password(), tool::IntegrityLine(t) + tool::Lines(t)), m_t0);
    EXPECT_EQ(Loaded(), t);
}

TEST_F(LoadTest, TheGamesOwnSaveDeciphersWithTheSeparateTool) {
    const Table t{{"{A1}", "eins"}, {"{B2}", "ハムスター"}};
    SaveBoth(t, m_t0);
    // The product's key text is the MD5 hex of the pass phrase, the same password the tool
    // derives. If the two differed, the comparison below could not succeed.
    EXPECT_EQ(tool::Password(), SaveKey());
    const std::string plain = tool::Decipher(tool::Password(), *P::CUR_SAVEVAL);
    // Fixes the layout of the plain text as well: the integrity line comes first, then the entries
    // in key order.
    EXPECT_EQ(plain, tool::IntegrityLine(t) + tool::Lines(t));
}

TEST_F(LoadTest, ACloudTextIsAppliedOnlyWhenItReads) {
    const Table cloud = Sample("cloud");
    P::SetString("{A1}", "local");
    EXPECT_TRUE(P::apply_to_game_from_cloud(CipherOf(cloud)));
    // The cloud table replaces the current one as a whole; local entries are not merged into it.
    EXPECT_EQ(P::GetString("{A1}"), std::nullopt);
    EXPECT_EQ(P::GetString("{5A3C0000-0000-4000-8000-000000000013}"), "cloud value 3");
    const auto applied = P::table();

    // An empty text, one that is no container and a sound container without entries are all
    // refused, and the table applied before stays in place.
    for (const std::string& bad : {std::string(), std::string("garbage"), Crypt::Encrypt(SaveKey(), "")}) {
        EXPECT_FALSE(P::apply_to_game_from_cloud(bad));
        EXPECT_EQ(P::table(), applied);
    }
    // The two ways in report failure differently: this one throws on an unreadable text, where the
    // cloud one returns false.
    EXPECT_THROW(P::apply_to_game(SaveKey(), "garbage"), std::runtime_error);
    EXPECT_NO_THROW(P::apply_to_game(SaveKey(), ""));  // an empty text changes nothing
    EXPECT_EQ(P::table(), applied);
}

namespace {
int g_repairs = 0;
// A restore repair's stand-in: marks the table, then saves it as the real one does.
void MarkAndSave() {
    ++g_repairs;
    // The number in the value tells which run of the repair made it, so a second run would show in
    // the stored table as well as in the counter.
    P::SetString("{5A3C0000-0000-4000-8000-0000000000AA}", "repaired " + std::to_string(g_repairs));
    P::Save();
}
}  // namespace

TEST_F(LoadTest, ACloudTextsRecordsLoadWithoutSavingAndOnlyItsRepairSavesIt) {
    g_repairs = 0;
    P::SetRestoreRepair(&MarkAndSave);
    const std::string before = SaveBoth(Sample("local"), m_t0);
    const int saves = P::saveCount();
    // The sub-cage roster, loaded from every applied table, writes itself back and used to save.
    ASSERT_TRUE(P::apply_to_game_from_cloud(CipherOf(Sample("cloud"))));
    // Applying a cloud text changes only the table in memory. The save count, the last saved text
    // and the file must all stay as they were until a save is asked for.
    EXPECT_EQ(P::saveCount(), saves);
    EXPECT_EQ(P::CUR_SAVEVAL, before);
    EXPECT_EQ(StoredTable(*P::LoadPersistent()), Sample("local")) << "the file still holds the local table";
    EXPECT_TRUE(P::restoreRepairPending());

    // The first save asked for is the repair's.
    P::Save();
    EXPECT_EQ(g_repairs, 1);
    // The repair calls Save itself while this Save is running. A rise of just one shows that the
    // nested call neither starts the repair again nor leads to a second write.
    EXPECT_EQ(P::saveCount(), saves + 1);
    EXPECT_FALSE(P::restoreRepairPending());
    const auto stored = StoredTable(*P::LoadPersistent());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("{5A3C0000-0000-4000-8000-000000000013}"), "cloud value 3");
    EXPECT_EQ(stored->at("{5A3C0000-0000-4000-8000-0000000000AA}"), "repaired 1");
    EXPECT_FALSE(P::RepairRestoredTable()) << "once only";
    // With no repair pending, this is an ordinary save that adds one to the count and leaves the
    // repair counter alone.
    P::Save();
    EXPECT_EQ(g_repairs, 1);
    EXPECT_EQ(P::saveCount(), saves + 2);
}

TEST_F(LoadTest, OtherTablesAndOtherCallersSaveAsBefore) {
    g_repairs = 0;
    struct Case {
        const char* what;
        bool repairSet;
        // A plain function pointer, which the lambdas below can convert to because they capture
        // nothing.
        void (*apply)(const std::string& cipher);
        int savesWhileApplying;
    };
    // A loaded save text writes the roster back and saves once. A cloud text does not save while
    // it is applied, even when no repair is set.
    const Case cases[] = {
        {"a loaded save text", true, [](const std::string& c) { P::apply_to_game(*P::SaveKey(), c); }, 1},
        {"a cloud text without a repair", false,
         [](const std::string& c) { ASSERT_TRUE(P::apply_to_game_from_cloud(c)); }, 0},
        {"a cloud text replaced by the stored copy", true,
         [](const std::string& c) {
             ASSERT_TRUE(P::apply_to_game_from_cloud(c));
             // Dropping the cloud table and loading the stored copy must also cancel the pending
             // repair, since the table it was meant for is gone. The one save counted here comes
             // from the load.
             P::ResetTable();
             P::Load();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P::SetRestoreRepair(c.repairSet ? &MarkAndSave : nullptr);
        SaveBoth(Sample("local"), m_t0);
        const int saves = P::saveCount();
        c.apply(CipherOf(Sample("other")));
        EXPECT_EQ(P::saveCount(), saves + c.savesWhileApplying);
        P::Save();
        EXPECT_EQ(P::saveCount(), saves + c.savesWhileApplying + 1);
        // The explicit save above would have run a repair that was still pending, so a zero here
        // covers that save as well.
        EXPECT_EQ(g_repairs, 0);
        EXPECT_FALSE(P::restoreRepairPending());
    }
}

TEST_F(LoadTest, ApplyingFillsTheNewArrivalGroupFromTheBestCloseness) {
    Table t = Sample("a");
    // Current and best closeness lie far apart, so that a group taken from the current value could
    // be told from one taken from the best.
    t[SettingsSaves::CLOSENESS_KEY] = "10";
    t[SettingsSaves::CLOSENESS_BEST_KEY] = "5000";
    SaveBoth(t, m_t0);
    Loaded();
    const GAD::RGroup best = G::gp().rgroup_best();
    // Keeps the comparison below from passing merely because both sides are none.
    EXPECT_NE(best, GAD::RGroup::none);
    EXPECT_EQ(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP(), best);
}

TEST_F(LoadTest, TheSkinRepairRunsOncePerTable) {
    Table t = Sample("s");
    t[SettingsSaves::PLAYMODE_KEY] = "1";
    t[SettingsSaves::HAMTYPE_KEY] = "0";  // GOLDEN, with a downloaded coat
    t[SettingsSaves::HAMSKIN_KEY] = "ag_calico";
    SaveBoth(t, m_t0);
    Loaded();
    EXPECT_EQ(SettingsSaves::HAMTYPE(), HAMSTERTYPE::NONE);
    EXPECT_TRUE(SettingsSaves::R501_SKINRESTORE());
    EXPECT_TRUE(G::error_hamtype_skin1);

    // Restores the combination that was repaired before. The repair's flag is saved with the
    // table, so the second load must leave the type alone even though the skin still matches.
    SettingsSaves::set_HAMTYPE(HAMSTERTYPE::GOLDEN);
    G::error_hamtype_skin1 = false;
    P::Save();
    Loaded();
    EXPECT_EQ(SettingsSaves::HAMTYPE(), HAMSTERTYPE::GOLDEN);
    EXPECT_FALSE(G::error_hamtype_skin1);
}

TEST_F(LoadTest, TheSkinRepairTakesOnlyASkinOfThatExactName) {
    Table t = Sample("s");
    t[SettingsSaves::PLAYMODE_KEY] = "1";
    t[SettingsSaves::HAMTYPE_KEY] = "0";
    t[SettingsSaves::HAMSKIN_KEY] = "ag_cali";  // part of the line "skin/golden/ag_calico.png" only
    SaveBoth(t, m_t0);
    Loaded();
    // The flag is set although nothing was changed, which shows that the repair did run and found
    // no skin of that name.
    EXPECT_TRUE(SettingsSaves::R501_SKINRESTORE());
    EXPECT_EQ(SettingsSaves::HAMTYPE(), HAMSTERTYPE::GOLDEN);
    EXPECT_FALSE(G::error_hamtype_skin1);
}

TEST_F(LoadTest, InTutorialModeTheSkinRepairOnlySetsItsFlag) {
    Table t = Sample("s");
    // The table has no play mode entry, so the game counts as being in the tutorial. The type and
    // skin are the ones repaired in play mode, which leaves the mode as the only difference.
    t[SettingsSaves::HAMTYPE_KEY] = "0";
    t[SettingsSaves::HAMSKIN_KEY] = "ag_calico";
    SaveBoth(t, m_t0);
    Loaded();
    EXPECT_TRUE(SettingsSaves::R501_SKINRESTORE());
    EXPECT_EQ(SettingsSaves::HAMTYPE(), HAMSTERTYPE::GOLDEN);
    EXPECT_FALSE(G::error_hamtype_skin1);
}

TEST_F(LoadTest, TheSkinRepairAlsoMendsAStoredRecordInPlay) {
    PPList::Item jungarian;
    jungarian.animalType = AnimalType::JUNGARIAN;
    jungarian.playMode = PlayMode::PLAY;
    jungarian.ham_type = HAMSTERTYPE::DJAN_NORMAL;
    jungarian.ham_skin = "ham_jungarian-pearl";
    Table t = Sample("r");
    t[SettingsSaves::PLAYMODE_KEY] = "1";
    // The record is stored as INI text in Base64, which keeps its line breaks out of the value.
    t[SettingsSaves::PPLIST_1_KEY] = *Base64Util::Encode(PPList::makeIni(jungarian));
    SaveBoth(t, m_t0);
    Loaded();
    ASSERT_TRUE(PPList::GetItem(AnimalType::JUNGARIAN));
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN)->ham_type, HAMSTERTYPE::NONE);
    EXPECT_TRUE(G::error_hamtype_skin1);
}

TEST_F(LoadTest, LoadingInTutorialModeResumesTheOtherBreedInPlay) {
    // PP::current points at this local object, so it must live until the load is done; the fixture
    // clears the pointer at teardown.
    PP pp;
    PP::current = &pp;
    PPList::Item jungarian;
    jungarian.animalType = AnimalType::JUNGARIAN;
    jungarian.playMode = PlayMode::PLAY;
    jungarian.name = "Pudding";
    Table t = Sample("b");
    t[SettingsSaves::animalType_KEY] = "HAMSTER";
    // The current hamster is still in the tutorial while the stored record of the other breed is
    // in play. The load must switch to that breed and take over its play mode.
    t[SettingsSaves::PLAYMODE_KEY] = "0";
    t[SettingsSaves::PPLIST_1_KEY] = *Base64Util::Encode(PPList::makeIni(jungarian));
    SaveBoth(t, m_t0);
    Loaded();
    EXPECT_EQ(SettingsSaves::animalType(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
}

// The key table's accessors and what Save writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"
#include "util/Crypt.h"
#include "util/DateTime.h"
#include "util/IniUtil.h"

namespace {

using P = PlayerPrefsUtil;

// The save file starts with these three UTF-8 marker bytes. The preference entry and CUR_SAVEVAL
// hold the cipher text without them, so the file comparison has to add them.
constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kKey = "{0C6B3A8E-5D1F-4E2A-9B7C-3F8E2D1A6B5C}";

// The key table and CUR_SAVEVAL are static and outlive each test object, so the fixture clears
// them before a test and the table again after it.
class PrefsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        P::ResetTable();
        P::CUR_SAVEVAL.reset();
        // Only messages of type Error are collected, so a test that expects m_errors to stay empty
        // is not disturbed by other log output.
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    void TearDown() override {
        // The clock is released here and not in the test body, so a test that stops early on a
        // failed ASSERT cannot leave the frozen time to later tests.
        DateTime::SetNowOverride(std::nullopt);
        P::ResetTable();
        TestWorld::TearDown();
    }

    // One string does two jobs: it names the preference entry that holds the cipher text, and it
    // is the key handed to Crypt::Decrypt.
    std::string SaveKey() { return P::SaveKey().value(); }
    std::string FilePath() const { return m_dataDir + "/KIVORAL.dat"; }
    // A file that cannot be opened gives an empty string, not a failure, so tests about a missing
    // file ask the filesystem instead.
    std::string FileBytes() const {
        std::ifstream in(FilePath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The preference store as a later run finds it on disk.
    std::string StoredOnDisk(const std::string& key) {
        engine::PreferenceStore disk(m_dataDir + "/prefs.sqlite3");
        return disk.GetString(key, "<none>");
    }
    std::string Plain(const std::string& cipher) { return Crypt::Decrypt(SaveKey(), cipher); }
    bool ErrorContains(const std::string& part) const {
        for (const auto& e : m_errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> m_errors;
    int m_sub = 0;
};

}  // namespace

TEST_F(PrefsTest, GetIntReadsIntegersAndTruncatedDecimalsElseTheFallback) {
    struct Case {
        std::optional<std::string> stored;
        int fallback;
        int expected;
    };
    // Decimals are cut toward zero, so -3.9 gives -3 and not -4. Text that is only partly a
    // number, such as "12a", gives the fallback as a whole. The lowest int also gives the
    // fallback, while the value one above it is read normally.
    const Case cases[] = {
        {"12.7", 0, 12},
        {"-3.9", 0, -3},
        {"42", 0, 42},
        {" 7 ", 0, 7},
        {"abc", 5, 5},
        {"", 5, 5},
        {std::nullopt, 9, 9},
        {"-2147483648", 4, 4},
        {"2147483647", 0, INT_MAX},
        {"-2147483647", 0, -2147483647},
        {"1e3", 0, 1000},
        {"12a", 3, 3},
    };
    for (const Case& c : cases) {
        // Without this reset the absent case would find the text stored by the case before it.
        P::ResetTable();
        if (c.stored) P::SetString(kKey, *c.stored);
        EXPECT_EQ(P::GetInt(kKey, c.fallback), c.expected) << c.stored.value_or("<absent>");
    }
}

TEST_F(PrefsTest, FloatsRoundTripAndLettersGiveTheFallback) {
    // The comparison is exact on purpose: the stored text must carry enough digits to give back
    // the same float, even for 0.1f and 1e-10f.
    for (float v : {0.1f, -3.25f, 1e-10f, 123456.78f, 0.0f}) {
        P::SetFloat(kKey, v);
        EXPECT_EQ(P::GetFloat(kKey, -1.0f), v);
    }
    P::SetString(kKey, "letters");
    EXPECT_EQ(P::GetFloat(kKey, 0.0f), 0.0f);
    P::DeleteKey(kKey);
    EXPECT_EQ(P::GetFloat(kKey, 2.5f), 2.5f);
}

TEST_F(PrefsTest, NoTableAnswersAbsentAndTheFirstSetterMakesOne) {
    // Having no table is a state of its own, and reading must not end it: the getters answer
    // "absent", and only the setter below creates the table.
    EXPECT_FALSE(P::table().has_value());
    EXPECT_FALSE(P::HasKey(kKey));
    EXPECT_EQ(P::GetString(kKey), std::nullopt);
    P::SetInt(kKey, 3);
    EXPECT_TRUE(P::HasKey(kKey));
    EXPECT_EQ(P::GetString(kKey), "3");
}

TEST_F(PrefsTest, AKeyWithoutABraceIsReportedAndStoredAllTheSame) {
    // The last key does contain a brace, but behind a blank, and is still reported: the brace has
    // to be the first character.
    for (const std::string key : {"plain", "", " {X}"}) {
        // For the empty key the searched text is just "Strange key ", which a message left from
        // the previous round would also match.
        m_errors.clear();
        P::SetString(key, "v");
        EXPECT_TRUE(ErrorContains("Strange key " + key)) << key;
        EXPECT_EQ(P::GetString(key), "v");
    }
    m_errors.clear();
    P::SetString(kKey, "v");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PrefsTest, SaveWritesTheDateTheEntryTheFileAndTheLastText) {
    const DateTime now(2031, 5, 6, 7, 8, 9, DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    P::SetString(kKey, "value");
    P::Save();

    ASSERT_TRUE(P::CUR_SAVEVAL.has_value());
    const std::string cipher = *P::CUR_SAVEVAL;
    // The stored number is the tick count with bit 62 set, which is how the .NET binary date form
    // marks a UTC time.
    EXPECT_EQ(StoredOnDisk("savedate"), std::to_string(now.Ticks() | (1LL << 62)));
    EXPECT_EQ(StoredOnDisk(Crypt::GetHash(*P::SAVEKY())), cipher);  // flushed, under md5hex(pass phrase)
    EXPECT_EQ(FileBytes(), kBom + cipher);
    // The preference store was flushed before the save file was written.
    struct stat db {
    }, file{};
    ASSERT_EQ(::stat((m_dataDir + "/prefs.sqlite3").c_str(), &db), 0);
    ASSERT_EQ(::stat(FilePath().c_str(), &file), 0);
    // Equal times are accepted because both writes can fall within one step of the file system's
    // clock.
    EXPECT_LE(db.st_mtim.tv_sec * 1000000000LL + db.st_mtim.tv_nsec,
              file.st_mtim.tv_sec * 1000000000LL + file.st_mtim.tv_nsec);
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(PrefsTest, TwoSavesOfOneTableDifferButDecipherTheSame) {
    P::SetString(kKey, "same");
    P::SetInt("{1A2B3C4D-0000-4000-8000-00000000000E}", 5);
    P::Save();
    const std::string first = *P::CUR_SAVEVAL;
    P::Save();
    const std::string second = *P::CUR_SAVEVAL;
    // Equal tables must not give equal cipher texts, so saves can only be compared after
    // deciphering.
    EXPECT_NE(first, second);
    EXPECT_EQ(Plain(first), Plain(second));
    EXPECT_EQ(P::ReadSaveText(SaveKey(), first), P::table());
}

TEST_F(PrefsTest, ThePlainTextStartsWithTheIntegrityEntryAndHoldsTheINIEntries) {
    P::SetString(kKey, "v");
    P::Save();
    const std::string plain = Plain(*P::CUR_SAVEVAL);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(plain.rfind(std::string(P::INTEGRITY_KEY) + "=", 0), 0u);
    EXPECT_NE(plain.find(std::string("\n") + kKey + "=v\n"), std::string::npos);
    EXPECT_FALSE(P::HasKey(P::INTEGRITY_KEY));  // only the stored copies carry it
}

// Three forms are checked: a short value sits on the key's own line, a value of 41 characters or
// with a line break goes between @@@ lines, and one with blanks before a line break is
// percent-encoded. An empty value is written, yet reads back as absent.
TEST_F(PrefsTest, EmptyLongAndMultiLineValuesAfterAReload) {
    const std::string empty = "{11111111-0000-4000-8000-000000000001}";
    const std::string long41 = "{11111111-0000-4000-8000-000000000002}";
    const std::string lines = "{11111111-0000-4000-8000-000000000003}";
    const std::string value41(41, 'x');
    P::SetString(empty, "");
    P::SetString(long41, value41);
    const std::string blanks = "{11111111-0000-4000-8000-000000000004}";
    P::SetString(lines, "first\nsecond");
    P::SetString(blanks, "first  \nsecond");
    P::SetString(kKey, "keeps the table readable");
    P::Save();

    const std::string plain = Plain(*P::CUR_SAVEVAL);
    EXPECT_NE(plain.find(empty + "=\n"), std::string::npos);
    EXPECT_NE(plain.find(long41 + "=@@@\n" + value41 + "\n@@@\n\n"), std::string::npos);
    EXPECT_NE(plain.find(lines + "=@@@\nfirst\nsecond\n@@@\n\n"), std::string::npos);
    // The block form would drop the trailing blanks, so this value is written encoded.
    EXPECT_NE(plain.find(blanks + "=first%20%20%0Asecond\n"), std::string::npos) << plain;

    // The table is dropped first so that the values checked below can only come from what Save
    // stored.
    P::ResetTable();
    P::Load();
    EXPECT_FALSE(P::HasKey(empty));
    EXPECT_EQ(P::GetString(long41), value41);
    EXPECT_EQ(P::GetString(lines), "first\nsecond");
    EXPECT_EQ(P::GetString(blanks), "first  \nsecond");
    EXPECT_FALSE(P::HasKey(P::ESCAPED_KEY));
}

TEST_F(PrefsTest, NothingIsWrittenWithoutATableOrWithAnEmptyOne) {
    P::Save();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_FALSE(P::CUR_SAVEVAL.has_value());
    P::SetString(kKey, "");  // a table whose only entry reads back as absent
    P::Save();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // Even the save date is missing, so Save gives up before its first write to the store.
    EXPECT_EQ(StoredOnDisk("savedate"), "<none>");
}

TEST_F(PrefsTest, AFileThatCannotBeWrittenDoesNotStopTheSave) {
    // A directory with the temporary file's name makes opening that file fail, whatever rights the
    // test runs with.
    std::filesystem::create_directories(FilePath() + ".tmp");  // the temporary file cannot be made
    P::SetString(kKey, "first");
    P::Save();
    ASSERT_TRUE(P::CUR_SAVEVAL.has_value());
    EXPECT_EQ(StoredOnDisk(SaveKey()), *P::CUR_SAVEVAL);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));

    P::ResetTable();
    P::Load();  // no file: the entry serves
    EXPECT_EQ(P::GetString(kKey), "first");
}

TEST_F(PrefsTest, EveryTypedTextSurvivesASaveAndALoadByteForByte) {
    // These texts collide with the format itself: the block mark alone or on its own line, edge
    // blanks, CR LF, and a literal %40 that must not come back as an at sign. The full-width
    // literal is split because the "f" after \x80 would otherwise be read as another hex digit.
    const std::vector<std::string> values = {
        "@@@", " @@@", "@@@ ", "a\n@@@\nb", "@@@\n", "\n\nlate start", "tab\t", "  ", "cr\r\nlf",
        "%40 stays %40", "[[@_@_@]]", "\xE3\x80\x80" "full-width blank\xE3\x80\x80", std::string(45, '@')};
    std::vector<std::string> keys;
    for (size_t i = 0; i < values.size(); ++i) {
        // Counting from 10 keeps the suffix at two digits, here 10 to 22, so the keys stay unique
        // and equally long.
        keys.push_back("{33333333-0000-4000-8000-0000000000" + std::to_string(10 + i) + "}");
        P::SetString(keys.back(), values[i]);
    }
    P::SetString(kKey, "kept as it is");
    P::Save();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
    EXPECT_NE(Plain(*P::CUR_SAVEVAL).find(std::string("\n") + kKey + "=kept as it is\n"), std::string::npos);

    P::ResetTable();
    P::Load();
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(P::GetString(keys[i]), values[i]) << i;
    EXPECT_EQ(P::GetString(kKey), "kept as it is");
    EXPECT_FALSE(P::HasKey(P::ESCAPED_KEY));
}

TEST_F(PrefsTest, KeysTheFormatCannotHoldAreLeftOutAndNamed) {
    // An equals sign inside a key would end the key too early, and a leading semicolon turns the
    // line into an INI comment.
    const std::string withEquals = "{44444444=0000}";
    const std::string comment = ";{44444444-0000}";
    P::SetString(withEquals, "a");
    P::SetString(comment, "b");
    P::SetString(kKey, "kept");
    P::Save();
    const std::string head = "The save text cannot hold the entries: ";
    // Either order of the two names is accepted, so the test does not depend on how the table
    // orders its keys.
    EXPECT_TRUE(ErrorContains(head + comment + ", " + withEquals) || ErrorContains(head + withEquals + ", " + comment));

    P::ResetTable();
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "kept");
    EXPECT_FALSE(P::HasKey(withEquals));
    EXPECT_FALSE(P::HasKey(comment));
}

TEST_F(PrefsTest, InvalidUtf8IsSavedAsReplacementCharactersAndStaysLoadable) {
    // \xC3 opens a two-byte sequence, but "(" cannot continue it. Only the stray byte becomes
    // U+FFFD, and the bracket after it survives.
    P::SetString(kKey, std::string("bad\xC3(byte"));
    P::Save();
    P::ResetTable();
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "bad\xEF\xBF\xBD(byte");
}

TEST_F(PrefsTest, LoadIniReplacesTheTableAndANonIniTextLeavesIt) {
    P::SetString(kKey, "old");
    P::LoadIni("{A}=1\n{B}=2\n");
    EXPECT_EQ(P::table(), (P::Table{{"{A}", "1"}, {"{B}", "2"}}));
    // The repeated key makes the whole text unreadable. {B} is still there afterwards, so the old
    // table was neither emptied nor partly replaced.
    P::LoadIni("{A}=1\n{A}=2\n");
    EXPECT_EQ(P::GetString("{B}"), "2");
}

TEST_F(PrefsTest, TheSavedTextsNeverHoldThePassPhraseOrThePlainValues) {
    const std::string secret = "a value no stored copy shows in clear";
    P::SetString(kKey, secret);
    P::Save();
    const std::string phrase = *P::SAVEKY();
    for (const std::string& stored : {FileBytes(), StoredOnDisk(SaveKey()), *P::CUR_SAVEVAL}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_EQ(stored.find(phrase), std::string::npos);
    }
    // The pass phrase must not leak through error messages either.
    for (const auto& e : m_errors) EXPECT_EQ(e.find(phrase), std::string::npos);
}

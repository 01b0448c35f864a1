// The options screen seen from outside: a prepared save in English run to home, the special bar
// opened and closed, the options' rows and dialogs, a change of language, a rename, and a backup
// restored on another data folder, each of which ends on the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/TP.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

// The share of sampled pixels that differ clearly between two pictures of the same size.
double Differing(const engine::Texture& a, const engine::Texture& b) {
    int n = 0, all = 0;
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3, ++all) {
            const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
        }
    return all ? static_cast<double>(n) / all : 1.0;
}

class OptionsProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        SettingsSaves::set_LANGUAGE(Lang::ENG);
        PlayerPrefsUtil::Save();
        m_shots = TempDir("shots");
    }
    // Runs the packaged script; the pictures are kept in the build folder for a person to look at.
    ProgramResult Run(const std::string& scriptName, const std::string& savedGames = "") {
        std::string text = ReadAll(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + scriptName);
        Replace(text, "SHOTDIR", m_shots);
        Replace(text, "BACKSPACES", std::string(5, '\b'));
        const std::string script = TempDir("script") + "/run.txt";
        std::ofstream(script) << text;
        // The saved-games store of the run is the test's, never the player's.
        const std::string store = savedGames.empty() ? m_dataDir + "/saved-games" : savedGames;
        const ProgramResult r = RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --saved-games '" +
                                                   store + "' --script '" + script + "'");
        const fs::path kept = fs::path(HAMSTER_BUILD_DIR) / "pictures" / "options";
        std::error_code ec;
        fs::create_directories(kept, ec);
        for (const auto& f : fs::directory_iterator(m_shots, ec))
            fs::copy_file(f.path(), kept / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        return r;
    }
    std::shared_ptr<engine::Texture> Shot(const std::string& name) const {
        return ReadPicture((fs::path(m_shots) / (name + ".png")).string());
    }
    // Reads the save the program left, with a fresh engine on the same data folder.
    void Reopen() {
        m_engine.reset();
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        PlayerPrefsUtil::Load();
    }
    std::string m_shots;
};

} // namespace

TEST_F(OptionsProgram, TheRowsAndDialogsShowAndTheLanguageChangeEndsOnTheTitleInJapanese) {
    const ProgramResult r = Run("options_tour.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* n : {"special", "options", "life", "terms", "staff", "language", "title_jp"})
        ASSERT_TRUE(Shot(n)) << n << "\n" << r.output;
    // Each dialog changes the picture of the list behind it.
    EXPECT_GT(Differing(*Shot("options"), *Shot("life")), 0.05);
    EXPECT_GT(Differing(*Shot("options"), *Shot("terms")), 0.05);
    EXPECT_GT(Differing(*Shot("terms"), *Shot("staff")), 0.05);
    Reopen();
    EXPECT_EQ(SettingsSaves::LANGUAGE(), Lang::JP) << "the language reached the save";
}

TEST_F(OptionsProgram, ARenameIsStoredAsTypedAndEndsOnTheTitle) {
    const ProgramResult r = Run("options_rename.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(Shot("rename_check")) << r.output;
    ASSERT_TRUE(Shot("rename_title")) << r.output;
    Reopen();
    EXPECT_EQ(G::pp()->name(), "Kinako");
}

// A backup from one data folder, restored on a second one over the same saved-games folder: the
// second shows the first one's hamster.
TEST_F(OptionsProgram, ABackupRestoredOnAnotherDataFolderBringsItsHamster) {
    const std::string store = TempDir("saved-games");
    const ProgramResult backup = Run("options_backup.txt", store);
    ASSERT_EQ(backup.exitCode, 0) << backup.output;
    for (const char* n : {"backup_warning", "backup_question", "backup_done"}) ASSERT_TRUE(Shot(n)) << n << "\n" << backup.output;
    // The second data folder holds another hamster.
    m_dataDir = TempDir("second-data");
    Reopen();
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    SettingsSaves::set_LANGUAGE(Lang::ENG);
    G::pp()->set_name("Other");
    PlayerPrefsUtil::Save();
    const ProgramResult restore = Run("options_restore.txt", store);
    ASSERT_EQ(restore.exitCode, 0) << restore.output;
    for (const char* n : {"restore_warning", "restore_question", "restore_done"}) ASSERT_TRUE(Shot(n)) << n << "\n" << restore.output;
    Reopen();
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName) << "the first folder's hamster";
}

// The report and the run-away letter seen from outside: a prepared save five hours back, run to
// the window, its picture, its close button, and where the game goes from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/GAD.h"
#include "data/GADCloseness.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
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

class ReportEndingProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        SettingsSaves::set_LANGUAGE(Lang::ENG);
        SettingsSaves::set_LATESTTIMESTAMP(GameTime::now().AddHours(-5.0));
        m_shots = TempDir("shots");
    }
    // Runs the packaged script; the pictures are kept in the build folder for a person to look at.
    ProgramResult Run(const std::string& scriptName, const std::string& kept) {
        PlayerPrefsUtil::Save();
        std::string text = ReadAll(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + scriptName);
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR", at))
            text.replace(at, 7, m_shots);
        const std::string script = TempDir("script") + "/run.txt";
        std::ofstream(script) << text;
        const ProgramResult r =
            RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'");
        const fs::path dir = fs::path(HAMSTER_BUILD_DIR) / "pictures" / kept;
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (const auto& f : fs::directory_iterator(m_shots, ec))
            fs::copy_file(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        return r;
    }
    std::shared_ptr<engine::Texture> Shot(const std::string& name) const {
        return ReadPicture((fs::path(m_shots) / (name + ".png")).string());
    }
    static void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    std::string m_shots;
};

}  // namespace

TEST_F(ReportEndingProgram, TheReportComesAfterFiveHoursAwayAndItsButtonLeadsHome) {
    const ProgramResult r = Run("report.txt", "report");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(Shot("report")) << r.output;
    ASSERT_TRUE(Shot("report_home")) << r.output;
    LoadSave();
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName) << "the hamster is still there";
    EXPECT_GT(SettingsSaves::LATESTTIMESTAMP(), GameTime::now().AddHours(-1.0)) << "the run was saved";
}

TEST_F(ReportEndingProgram, TheLetterComesAfterTheRunAwayAndItsButtonEndsTheGame) {
    // The lowest closeness of the run-away group, stored raw (the record's setter clamps to the
    // group above); the stored group keeps the best-group read from raising it. Back within the
    // hour: after longer the away penalty writes the closeness through that clamp, and the
    // hamster is in the group above again.
    SettingsSaves::set_LATESTTIMESTAMP(GameTime::now());
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_08);
    PlayerPrefsUtil::SetInt(SettingsSaves::CLOSENESS_KEY, GAD::m_closeness.front().point);
    const ProgramResult r = Run("ending.txt", "ending");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(Shot("ending")) << r.output;
    ASSERT_TRUE(Shot("ending_title")) << r.output;
    LoadSave();
    EXPECT_EQ(G::pp()->name(), "") << "the game over started a new hamster";
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
}

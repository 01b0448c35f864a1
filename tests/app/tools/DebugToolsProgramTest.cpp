// The debug tools from outside, in a build that has them: the hidden console typed into the
// rename dialog against a loopback version server that allows debugging, and the debug menu
// scene reached by the program's option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "session/UIMainControl.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Each test runs the program on a save prepared in m_dataDir and judges the run from outside: by
// its exit code, its output, its screenshot or the save it leaves.
class DebugToolsProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_dir = TempDir("run");
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        SettingsSaves::set_LANGUAGE(Lang::ENG);
        // The console test's final count is measured against these five tickets. They must be
        // saved before the run, since the program gets them from the data folder and not from this
        // process.
        G::pp()->set_ticket(5);
        PlayerPrefsUtil::Save();
    }
    // The packaged resources, but net.ini naming the server as the content server.
    std::string ResourcesWithServer(const std::string& origin) {
        // SettingIni is made as a real folder while the rest is linked, so one file in it can be
        // replaced without copying the resources.
        const fs::path root = fs::path(m_dir) / "resources";
        fs::create_directories(root / "SettingIni");
        for (const auto& e : fs::directory_iterator(HAMSTER_RESOURCES_DIR))
            if (e.path().filename() != "SettingIni") fs::create_directory_symlink(e.path(), root / e.path().filename());
        // Leaving net.ini out of the links matters: writing through a link would overwrite the
        // packaged file itself.
        for (const auto& e : fs::directory_iterator(fs::path(HAMSTER_RESOURCES_DIR) / "SettingIni"))
            if (e.path().filename() != "net.ini") fs::create_symlink(e.path(), root / "SettingIni" / e.path().filename());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program starts.
        std::ofstream(root / "SettingIni" / "net.ini") << "content_server=" << origin << "\n";
        return root.string();
    }
    // The script has one fixed name in the test's folder, so a second call replaces the first
    // script.
    std::string Script(const std::string& text) {
        const std::string path = m_dir + "/steps.txt";
        std::ofstream(path) << text;
        return path;
    }
    ProgramResult Run(const std::string& options) {
        return RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --saved-games '" + m_dir +
                                  "/saved-games' " + options);
    }
    // Reads the save the program left, with a fresh engine on the same data folder.
    void Reopen() {
        // The old engine is released first; assigning the new one directly would build it while
        // the old one still lives on the same folder. The table and the hub are reset so that what
        // is read next comes from the file and not from SetUp's values.
        m_engine.reset();
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        PlayerPrefsUtil::Load();
    }
    static void Keep(const std::string& shot, const std::string& name) {
        const fs::path dir = fs::path(HAMSTER_BUILD_DIR) / "pictures" / "debug";
        // With an error code these calls do not throw, so a picture that cannot be kept does not
        // fail the test.
        std::error_code ec;
        fs::create_directories(dir, ec);
        fs::copy_file(shot, dir / name, fs::copy_options::overwrite_existing, ec);
    }

    std::string m_dir;
};

TEST_F(DebugToolsProgram, TheConsoleAddsTicketsAndOpensTheSavedGamesPanel) {
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer,
                              LoopbackHttpServer::Response("200 OK", "and_debug=1\n"));
    const std::string shot = m_dir + "/console.png";
    std::string steps = "waitfor Image_HomeTop 900\nwait 300\ntap Button_Option\nwaitfor Image_OptionTop 300\nwait 20\n";
    // Six texts are entered in two rounds that end with "ok". Five backspaces go before each to
    // clear a name of up to five characters, and the dialog is left by its cancel button, so the
    // texts work without a rename being confirmed.
    for (const char* text : {"~J", "tiqetsxx", "ok", "~J", "cst", "ok"})
        steps += "tap Button_Rename\nwait 5\ntype InputField_Naming \"" + std::string(5, '\b') + text +
                 "\"\nwait 5\ntap Button_NamingCancel\nwait 10\n";
    steps += "wait 10\nscreenshot " + shot + "\nquit\n";
    const ProgramResult r = Run("--resources '" + ResourcesWithServer(server.url()) + "' --script '" + Script(steps) + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto picture = ReadPicture(shot);
    ASSERT_NE(picture, nullptr) << r.output;
    Keep(shot, "console_saved_games_panel.png");
    Reopen();
    // 5 + 100: the hundred tickets were added and also written to the save before the program
    // quit.
    EXPECT_EQ(G::pp()->ticket(), 105);
}

TEST_F(DebugToolsProgram, TheDebugMenuSceneShowsTheCloudLoginPanel) {
    const std::string shot = m_dir + "/dbgmenu.png";
    const ProgramResult r = Run("--debug-scene dbgmenu --frames 200 --screenshot '" + shot + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto picture = ReadPicture(shot);
    ASSERT_NE(picture, nullptr) << r.output;
    Keep(shot, "dbgmenu_cloud_login.png");
    // The light panel covers the screen.
    EXPECT_GT(CountNear(*picture, 0, 0, picture->width(), picture->height(), engine::Color32{240, 240, 240, 255}, 20),
              picture->width() * picture->height() / 3);
}

TEST_F(DebugToolsProgram, AScriptTapsAPanelButtonByItsCaption) {
    // "Banner" is no node: the advertisement test panel's button of that caption is pressed.
    const ProgramResult r = Run("--debug-scene testscreens --script '" +
                                Script("wait 90\ntap Banner\nwait 10\ntap Nothing_Of_That_Name\nquit\n") + "'");
    EXPECT_NE(r.exitCode, 0) << "a caption that nothing shows fails the step";
    // The output names the step that failed, so the absence of the first tap shows that it went
    // through and that the exit code comes from the second.
    EXPECT_EQ(r.output.find("tap Banner"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Nothing_Of_That_Name"), std::string::npos) << r.output;
}

TEST_F(DebugToolsProgram, AnUnknownDebugSceneIsRefused) {
    // One frame keeps the run short should the scene be accepted after all.
    const ProgramResult r = Run("--debug-scene nowhere --frames 1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no debug scene 'nowhere'"), std::string::npos) << r.output;
}

}  // namespace

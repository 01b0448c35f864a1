#pragma once
// The fixture of the program's outside runs: a clean test world whose data folder a run of the
// built program uses, the run's script written from text, and its pictures read back.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

class ProgramWorld : public TestWorld {
protected:
    // The text as a script file in this test's folder; its path.
    std::string Script(const std::string& text) {
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    // The program run headless and unpaced on the script over this test's data folder, with the
    // further options before the script.
    ProgramResult RunScript(const std::string& script, const std::string& options = "") {
        // The saved-games store of the run is the test's too, never the player's.
        return RunProgram("", "--fast --headless " + options + " --data-dir '" + m_dataDir + "' --saved-games '" +
                                  m_dataDir + "/saved-games' --script '" + script + "'");
    }
    // Keeps a run's picture as shots/<name> in the build tree, for a look.
    static void KeepPicture(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    // A picture the run saved; null when it is missing or does not decode.
    static std::shared_ptr<engine::Texture> Load(const std::string& file) { return ReadPicture(file); }
};

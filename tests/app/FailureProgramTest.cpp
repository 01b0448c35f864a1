// Failures seen from outside: a run that cannot go on says why on standard error and ends with a
// code, and one that can goes on and still says what failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/VersionInfo.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

namespace fs = std::filesystem;

class FailureProgram : public ProgramWorld {
protected:
    // The packaged resources seen through links, with the message lists copied, so a test can
    // take one away or damage it.
    std::string ResourcesWithOwnTexts() {
        const fs::path root = TempDir("resources");
        for (const auto& e : fs::directory_iterator(HAMSTER_RESOURCES_DIR))
            if (e.path().filename() != "TextProvider")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        fs::copy(fs::path(HAMSTER_RESOURCES_DIR) / "TextProvider", root / "TextProvider");
        return root.string();
    }
    std::string Common() { return "--fast --headless --frames 30 --data-dir '" + m_dataDir + "'"; }
};

TEST_F(FailureProgram, AMissingOrDamagedMessageListEndsTheRunWithCodeTwoNamingTheFile) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // null: the file is removed
        const char* reason;
    } const cases[] = {
        {"missing", "MessageList-ENG.ini", nullptr, "Message list not found: TextProvider/MessageList-ENG.ini"},
        {"without data", "MessageList-SC.ini", "[other]\nx=1\n",
         "Message list without \"data\": TextProvider/MessageList-SC.ini"},
        {"damaged", "MessageList-JP.ini", "data=[{\"id\":\n", "TextProvider/MessageList-JP.ini: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = ResourcesWithOwnTexts();
        const fs::path file = fs::path(root) / "TextProvider" / c.file;
        if (c.text)
            std::ofstream(file, std::ios::trunc) << c.text;
        else
            fs::remove(file);
        const ProgramResult r = RunProgram("", Common() + " --resources '" + root + "'");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("hamster: the resources folder " + root + " cannot serve the texts: " + c.reason),
                  std::string::npos)
            << r.output;
    }
}

// The engine's log is switched off early in every start-up; the error line of a model that did
// not load still reaches standard error, and the run goes on to home without its hamster: the
// error box is closed, as a player would, and home then answers.
TEST_F(FailureProgram, AnEmptyContentFolderIsReportedAndTheRunReachesHome) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string content = TempDir("content");
    const ProgramResult r = RunProgram("HAMSTER_PACKED_DIR='" + content + "'",
                                       "--fast --headless --data-dir '" + m_dataDir + "' --script '" +
                                           Script("waitfor Button_OK 900\nwait 30\ntap Button_OK\nwaitfor Image_HomeTop 900\nwait 30\n") + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("The hamster model did not load: ham_gold_model/ham_gold_a.fbx\n"), std::string::npos)
        << r.output;
}

}  // namespace

/*
 * Starts the program headless with a chosen resources folder and judges it from outside, by its
 * exit code, its output and two text dumps of the screens. Each run writes a script, launches the
 * program and reads the dumps back, so the tests mostly count strings in them. The broken-map test
 * also compares its last dump with one from the packaged resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The program run headless through its start-up with a script that dumps the screens before
// and after closing the error dialog (when there is one).
class MovementLayerProgram : public TestWorld {
protected:
    struct Run {
        ProgramResult result;
        std::string before, after;
    };
    // The waits are the same with and without the tap, so that the second dumps of two runs can be
    // compared.
    Run RunWith(const std::string& resources, bool closeDialog) {
        const std::string dir = TempDir("run");
        const std::string script = dir + "/script.txt";
        std::ofstream(script) << "wait 90\ndump " << dir << "/before.txt\n"
                              << (closeDialog ? "tap Button_OK\n" : "") << "wait 30\ndump " << dir
                              << "/after.txt\nquit\n";
        Run run;
        run.result = RunProgram("", "--headless --fast --seed 1 --data-dir '" + dir + "/data' --resources '" +
                                        resources + "' --script '" + script + "'");
        run.before = Read(dir + "/before.txt");
        run.after = Read(dir + "/after.txt");
        return run;
    }
    // A file that cannot be opened gives an empty string, so a count of zero means something only
    // once the dump is known to have text.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(MovementLayerProgram, ThePackagedMapStartsSilently) {
    const Run run = RunWith(HAMSTER_RESOURCES_DIR, false);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_FALSE(run.before.empty());
    EXPECT_EQ(Count(run.before, "ErrorDlgUI"), 0) << run.before;
    EXPECT_EQ(run.result.output.find("AI_Move"), std::string::npos) << run.result.output;
}

TEST_F(MovementLayerProgram, ABrokenMapShowsOneErrorLineAndTheProgramPlaysOn) {
    const std::string resources = TempDir("resources");
    fs::copy(HAMSTER_RESOURCES_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Truncation replaces the whole map, and only in the copy; the packaged one is needed intact
    // for the comparison below.
    std::ofstream(resources + "/AI_Move/test.ini", std::ios::trunc) << "[F001]\nrow=fourteen\n";
    const Run run = RunWith(resources, true);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(Count(run.before, "ErrorDlgUI"), 1) << run.before;
    EXPECT_EQ(Count(run.before, "AI_Move/test.ini: sheet \\\"F001\\\": \\\"row\\\" is no integer: fourteen"), 1)
        << run.before;
    // Closed, the dialog is gone and the start-up goes on as with the packaged map.
    EXPECT_EQ(Count(run.after, "ErrorDlgUI"), 0) << run.after;
    const Run packaged = RunWith(HAMSTER_RESOURCES_DIR, false);
    EXPECT_EQ(run.after, packaged.after);
}

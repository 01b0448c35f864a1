/*
 * Starts the built program with different arguments and judges it by its exit code and its printed
 * output, and in one test by the folder it leaves behind. Arguments pass through the local
 * RunProgram, which fills in an empty environment part. Refused options and inputs end with 2, a
 * failed screenshot with 1 unless the script names its own code, and help with 0. The tests that
 * need files share one folder path from TempFolder, which wipes that folder on each call, so a
 * test must not call it again while its files are needed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ProgramRun.h"

namespace {

// The program with no environment settings before it.
ProgramResult RunProgram(const std::string& args) { return ::RunProgram("", args); }

// Gives the same path throughout a process, and the process id keeps test processes running side
// by side apart. The folder is deleted but not created, so a caller that needs it must make it.
std::string TempFolder() {
    auto d = std::filesystem::temp_directory_path() / ("hamster-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    return d.string();
}

} // namespace

TEST(Program, RunsTheStartUpChainForTheGivenFramesAndCreatesTheDataFolder) {
    // Neither nested nor its parent exists at this point, so the program has to create every level
    // of the path.
    const std::string dir = TempFolder() + "/nested/data";
    const ProgramResult r = RunProgram("--frames 200 --fast --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(TempFolder());
}

TEST(Program, BadOptionsExitWithTwoAndAOneLineReason) {
    struct Case { const char* args; const char* reason; };
    // A missing value and an empty one have different reasons. The null device exists but is
    // neither a regular file nor a folder, so existing alone is not enough.
    const Case cases[] = {
        {"--frames abc", "hamster: --frames needs a whole number of frames, not 'abc'\n"},
        {"--frames -3", "hamster: --frames needs a whole number of frames, not '-3'\n"},
        {"--seed x1", "hamster: --seed needs a whole number, not 'x1'\n"},
        {"--frames", "hamster: option --frames needs a value\n"},
        {"--bogus", "hamster: unknown option '--bogus'\n"},
        {"--camera", "hamster: option --camera needs a value\n"},
        {"--camera ''", "hamster: --camera needs a PNG file or a folder\n"},
        {"--camera /nonexistent/camera.png",
         "hamster: --camera needs a PNG file or a folder, and '/nonexistent/camera.png' is neither\n"},
        {"--camera /dev/null", "hamster: --camera needs a PNG file or a folder, and '/dev/null' is neither\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        // Searching backwards from position 0 can match only at the very start, so the reason must
        // be the first thing printed, with the usage after it.
        EXPECT_EQ(r.output.rfind(c.reason, 0), 0u) << r.output;
        EXPECT_NE(r.output.find("usage: hamster"), std::string::npos);
    }
}

TEST(Program, HelpShowsTheUsage) {
    const ProgramResult r = RunProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    // Here the usage itself comes first, with no reason line before it.
    EXPECT_EQ(r.output.rfind("usage: hamster", 0), 0u);
}

// What a new user tries first: each run fails with a non-zero code and says why.
TEST(Program, FailedRunsExitNonZeroWithAClearReason) {
    namespace fs = std::filesystem;
    // Called once and kept: a second call would delete the scripts written below.
    const fs::path dir = TempFolder();
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "scripts");
    // The folder no-such-folder is never made, so the screenshot cannot be written. The wait puts
    // it on the second line, which is the 2 in the expected shot-only.txt:2.
    std::ofstream(dir / "shot-only.txt") << "wait 1\nscreenshot " << (dir / "no-such-folder" / "x.png").string() << "\n";
    std::ofstream(dir / "shot-then-quit.txt") << "screenshot " << (dir / "no-such-folder" / "x.png").string() << "\nquit\n";
    // The script's own code wins over the failure: quit 5 ends with 5, where the plain quit above
    // ends with 1, yet both runs must print the screenshot's reason.
    std::ofstream(dir / "shot-then-code.txt") << "screenshot " << (dir / "no-such-folder" / "x.png").string()
                                              << "\nquit 5\n";
    const std::string common = "--fast --headless --frames 30 --data-dir '" + (dir / "data").string() + "' ";
    // Holds strings, not pointers as in the test above, because these texts are put together at
    // run time from temporaries that would be gone before the loop reads them.
    struct Case {
        std::string args;
        int exitCode;
        std::string reason;
    };
    const Case cases[] = {
        {common + "--resources '" + (dir / "empty").string() + "'", 2,
         "hamster: the resources folder " + (dir / "empty").string() + " holds no packaged settings (SettingIni/build.ini)\n"},
        {common + "--resources '" + (dir / "missing").string() + "'", 2,
         "hamster: the resources folder " + (dir / "missing").string() + " holds no packaged settings"},
        {common + "--script '" + (dir / "scripts").string() + "'", 2,
         "hamster: the script " + (dir / "scripts").string() + " is a folder, not a file\n"},
        {common + "--script '" + (dir / "shot-only.txt").string() + "'", 1, "shot-only.txt:2: screenshot: "},
        {common + "--script '" + (dir / "shot-then-quit.txt").string() + "'", 1, "shot-then-quit.txt:1: screenshot: "},
        {common + "--script '" + (dir / "shot-then-code.txt").string() + "'", 5, "shot-then-code.txt:1: screenshot: "},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        // The reason may stand anywhere in the output, as the screenshot reasons here begin with
        // only the script's file name and not its folder.
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    }
    fs::remove_all(dir);
}

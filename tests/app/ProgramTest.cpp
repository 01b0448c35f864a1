#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int exitCode;
    std::string output;
};

// Runs the built program with the arguments (shell-quoted by the caller) and captures its output.
Result RunProgram(const std::string& args) {
    const std::string cmd = std::string("'") + HAMSTER_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string TempFolder() {
    auto d = std::filesystem::temp_directory_path() / ("hamster-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    return d.string();
}

} // namespace

TEST(Program, RunsTheStartUpChainForTheGivenFramesAndCreatesTheDataFolder) {
    const std::string dir = TempFolder() + "/nested/data";
    const Result r = RunProgram("--frames 200 --fast --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(TempFolder());
}

TEST(Program, BadOptionsExitWithTwoAndAOneLineReason) {
    struct Case { const char* args; const char* reason; };
    const Case cases[] = {
        {"--frames abc", "hamster: --frames needs a whole number of frames, not 'abc'\n"},
        {"--frames -3", "hamster: --frames needs a whole number of frames, not '-3'\n"},
        {"--seed x1", "hamster: --seed needs a whole number, not 'x1'\n"},
        {"--frames", "hamster: option --frames needs a value\n"},
        {"--bogus", "hamster: unknown option '--bogus'\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.output.rfind(c.reason, 0), 0u) << r.output;
        EXPECT_NE(r.output.find("usage: hamster"), std::string::npos);
    }
}

TEST(Program, HelpShowsTheUsage) {
    const Result r = RunProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.rfind("usage: hamster", 0), 0u);
}

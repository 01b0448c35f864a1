#pragma once
// Runs the built program from a test and captures what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ProgramResult {
    int exitCode;
    std::string output;
};

// Runs the built program with the arguments (shell-quoted by the caller), the environment
// settings put before it, and captures its standard output and error.
inline ProgramResult RunProgram(const std::string& environment, const std::string& args) {
    const std::string cmd = environment + " '" + HAMSTER_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "the program could not be started"};
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

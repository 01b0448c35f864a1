#pragma once
// Runs the built program from a test and captures what it printed.
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ProgramResult {
    int exitCode;
    std::string output;
};

// Runs the built program with the arguments (shell-quoted by the caller), the environment
// settings put before it, and captures its standard output and error. Unless the caller chooses
// the pictures folder, a run keeps its photographs in a temporary folder removed after it, never
// in the real home.
inline ProgramResult RunProgram(const std::string& environment, const std::string& args) {
    std::string pictures;
    if (environment.find("HAMSTER_PICTURES_DIR=") == std::string::npos &&
        args.find("--pictures-dir") == std::string::npos) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hamster-pictures-XXXXXX").string();
        if (mkdtemp(pattern.data())) pictures = pattern;
    }
    const std::string cmd = (pictures.empty() ? "" : "HAMSTER_PICTURES_DIR='" + pictures + "' ") + environment + " '" +
                            HAMSTER_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "the program could not be started"};
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    std::error_code ec;
    if (!pictures.empty()) std::filesystem::remove_all(pictures, ec);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A script's or a dump's whole text; empty when the file cannot be read.
inline std::string ReadTextFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every `from` in the text replaced by `to`, as scripts fill their placeholders.
inline void ReplaceAllIn(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

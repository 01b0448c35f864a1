#pragma once
// The program's command line.
#include <optional>
#include <string>

struct ProgramOptions {
    std::string dataDir;
    std::string resources;
    std::optional<long long> frames;
    std::optional<unsigned> seed;
    bool fast = false;
    bool help = false;
};

// Parses the arguments; on a bad option or value, returns none and sets `error` to one line.
std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv, std::string& error);
const char* ProgramUsage();

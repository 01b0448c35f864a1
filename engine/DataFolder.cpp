/*
 * Takes the first non-empty choice of folder, ending at one relative to the working directory, and
 * creates folders without throwing.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string ResolveDataFolder(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* d = std::getenv("HAMSTER_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/hamster";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/hamster";
    return "hamster-data";
}

bool EnsureFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so the result is judged
    // by the folder being there.
    return std::filesystem::is_directory(dir, ec);
}

} // namespace engine

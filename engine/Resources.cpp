/*
 * Turns resource paths into files and reads them whole. Text and byte loads both go through
 * Resolve, which checks the path first, then searches the main root and after it the built root. A
 * file in the main root therefore hides one of the same path in the built root.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <sstream>

#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

bool Resources::IsSafePath(const std::string& path) const {
    auto refuse = [&](const char* why) {
        m_log.Error("Resource path refused (" + std::string(why) + "): " + path);
        return false;
    };
    if (path.empty()) return refuse("empty");
    if (path.find('\\') != std::string::npos) return refuse("backslash");
    // Joining an absolute path to the root would discard the root. On Windows, is_absolute also
    // catches drive paths such as C:/x.
    if (path.front() == '/' || fs::path(path).is_absolute()) return refuse("absolute");
    if (path.find('\0') != std::string::npos) return refuse("nul");
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == "..") return refuse("parent folder");
    return true;
}

std::string Resources::DefaultBuiltRoot() {
#ifdef HAMSTER_BUILT_RESOURCES_DIR
    return HAMSTER_BUILT_RESOURCES_DIR;
#else
    return {};
#endif
}

std::optional<std::string> Resources::Resolve(const std::string& path) const {
    if (!IsSafePath(path)) return std::nullopt;
    if (auto found = ResolveIn(m_root, path)) return found;
    if (m_builtRoot.empty()) return std::nullopt;
    return ResolveIn(m_builtRoot, path);
}

std::optional<std::string> Resources::ResolveIn(const std::string& root, const std::string& path) {
    const fs::path full = fs::path(root) / path;
    // The error code overloads report a failed lookup as false instead of throwing, so an
    // unreadable folder counts as not found.
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return full.string();
    // Without an extension: the first file of that stem, by name order.
    const fs::path dir = full.parent_path();
    const std::string stem = full.filename().string();
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::optional<std::string> best;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const fs::path p = e.path();
        if (p.stem().string() == stem && p.has_extension())
            if (!best || p.string() < *best) best = p.string();
    }
    return best;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path) const {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    return ReadWholeFileBytes(*file);
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace engine

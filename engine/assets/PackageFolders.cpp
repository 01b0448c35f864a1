/*
 * Turns relative package paths into file paths under the packed folder or the download cache. Both
 * lookups pass the path through the same check first, so a rejected path never reaches the file
 * system. Failures come back as an empty optional or false.
 */
#include "engine/assets/PackageFolders.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#ifndef HAMSTER_PACKED_DIR
#define HAMSTER_PACKED_DIR "content"
#endif

namespace engine {

// Trailing slashes are cut because packedFolder() adds one: "content//" is kept as "content". A
// lone "/" stays.
PackageFolders::PackageFolders(std::string packedFolder, std::string persistentFolder)
    : m_packed(std::move(packedFolder)), m_persistent(std::move(persistentFolder)) {
    while (m_packed.size() > 1 && m_packed.back() == '/') m_packed.pop_back();
}

std::string PackageFolders::DefaultPackedFolder() {
    if (const char* env = std::getenv("HAMSTER_PACKED_DIR"); env && *env) return env;
    return HAMSTER_PACKED_DIR;
}

PackageFolders PackageFolders::Default(const std::string& persistentFolder) {
    return PackageFolders(DefaultPackedFolder(), persistentFolder);
}

std::string PackageFolders::localRoot() const { return packedFolder() + kSetFolder + PlatformFolder(); }

// Splits at each "/" and checks every part, so "a//b" fails on its empty middle part and "a/../b"
// on its second.
bool PackageFolders::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty part after a final "/", so "a/" has to be caught here.
    return path.back() != '/';
}

std::optional<std::string> PackageFolders::LocatePacked(const std::string& path) const {
    if (!IsSafePath(path)) return std::nullopt;
    const std::string file = localRoot() + "/" + path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

// Does not look at the disk, so the file may not exist yet.
std::optional<std::string> PackageFolders::CacheFile(const std::string& path) const {
    if (!IsSafePath(path)) return std::nullopt;
    return downloadCacheFolder() + "/" + path;
}

// A cache folder that does not exist counts as cleared, since remove_all reports no error for it.
bool PackageFolders::ClearDownloadCache() const {
    std::error_code ec;
    std::filesystem::remove_all(downloadCacheFolder(), ec);
    return !ec;
}

}  // namespace engine

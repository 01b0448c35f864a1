#pragma once
// Where asset packages live: the packed read-only folder shipped with the program (its root
// for packages is the packed folder + "ab2022/" + the platform folder), the persistent data
// folder, and the download cache inside it, which can be cleared. A package path is relative
// ("ham_bg_extra/list.txt") and names the package file exactly, ending included.
//
// The packed folder is $HAMSTER_PACKED_DIR when set, else the content folder the build wrote.
#include <optional>
#include <string>

namespace engine {

class PackageFolders {
public:
    static constexpr const char* kSetFolder = "ab2022/";
    static constexpr const char* kDownloadCache = "download_cache";
    // The trusted list of every package with its size and SHA-256, in the package root.
    static constexpr const char* kPackageList = "package_list.json";

    PackageFolders(std::string packedFolder, std::string persistentFolder);
    // The packed folder of this build and the given data folder.
    static PackageFolders Default(const std::string& persistentFolder);
    // The build's packed folder (without the trailing "/").
    static std::string DefaultPackedFolder();

    // "android": the platform folder of this machine's package set.
    static std::string PlatformFolder() { return "android"; }
    // The packed folder followed by "/".
    std::string packedFolder() const { return m_packed + "/"; }
    // packedFolder() + "ab2022/" + PlatformFolder().
    std::string localRoot() const;
    const std::string& persistentFolder() const { return m_persistent; }
    std::string downloadCacheFolder() const { return m_persistent + "/" + kDownloadCache; }

    // Whether a package path stays below its root: relative, "/"-separated, no "." or "..".
    static bool IsSafePath(const std::string& path);
    // The file of a package in the packed folder, or none when the path is unsafe or the file
    // is missing.
    std::optional<std::string> LocatePacked(const std::string& path) const;
    // The file a download of the package is kept in (none for an unsafe path).
    std::optional<std::string> CacheFile(const std::string& path) const;
    // Removes every cached download; false when the cache could not be removed.
    bool ClearDownloadCache() const;

private:
    std::string m_packed;
    std::string m_persistent;
};

}  // namespace engine

#pragma once
// File and asset paths of the development environment. The application's data folder is the
// packaged resources root. Failures are written to the error log and give none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PathUtil {
public:
    // Every "\" replaced by "/".
    static std::string NormalizeSlash(std::string_view path);
    // The absolute form of the path, with "/" separators.
    static std::optional<std::string> NormalizeFullPath(std::string_view path);
    // "Assets/..." (any case) as an absolute path: the data folder joined with "../" and the path.
    static std::optional<std::string> AssetsPathToFullpath(std::string_view path);
    // An absolute path inside the data folder (or an "Assets/..." path) as "Assets" followed by
    // the rest of the path behind the data folder.
    static std::optional<std::string> GetAssetsRelativePath(std::string_view path);
    // The names of the files directly in the folder that match the pattern ("*" any run, "?" one
    // character), in name order.
    static std::optional<std::vector<std::string>> GetFilesInFolder(const std::string& folder,
                                                                    const std::string& pattern);
    // The full paths of the matching files of the whole tree, hidden files and folders skipped:
    // each folder's files first (in name order), then its subfolders, depth first.
    static std::optional<std::vector<std::string>> GetAllFilesFromFolder(const std::string& root,
                                                                         const std::string& pattern);

    // The absolute data folder with "/" separators, without a trailing "/".
    static std::string DataFolder();
    // Whether the name matches the file pattern.
    static bool MatchesPattern(std::string_view name, std::string_view pattern);
};

/*
 * Converts paths between their absolute and "Assets/..." forms and lists files by pattern.
 * Absolute does the normalising and throws on a bad path; the public methods that return an
 * optional catch this, log it under their own identifier and return none, while DataFolder lets
 * the exception through to its caller. Both listings read folders through SortedEntries and filter
 * names with MatchesPattern.
 */
#include "util/PathUtil.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only and keeps the byte length, so an offset found in the lowered text
// also fits the original; GetAssetsRelativePath relies on that.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The absolute, normalised form; throws for a path that has none.
std::string Absolute(std::string_view path) {
    if (path.empty()) throw std::invalid_argument("The path is empty.");
    if (path.find('\0') != std::string_view::npos) throw std::invalid_argument("The path holds a NUL character.");
    // The normalising works on the text alone: the path need not exist and links are not resolved.
    // "/game/Assets/../Assets/a.txt" becomes "/game/Assets/a.txt".
    std::string out = fs::absolute(fs::path(PathUtil::NormalizeSlash(path))).lexically_normal().generic_string();
    // "/game/Assets/" loses its last slash, but the root "/" stays. GetAssetsRelativePath needs
    // the data folder in this form, as it expects the "/" at the start of the remainder.
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool IsHidden(const fs::path& p) {
    const std::string name = p.filename().string();
    return !name.empty() && name.front() == '.';
}

std::vector<fs::path> SortedEntries(const fs::path& dir, bool wantFolders) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // The error code keeps one entry with an unreadable type from throwing; a folder that
        // cannot be opened still throws from the iterator, and the callers catch that.
        std::error_code ec;
        // Linked folders are not entered: a link back up the tree would never end the walk.
        const bool keep = wantFolders ? e.is_directory(ec) && !e.is_symlink(ec) : e.is_regular_file(ec);
        if (keep) out.push_back(e.path());
    }
    // The directory iterator promises no order, so sorting is what makes the listings repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string PathUtil::NormalizeSlash(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string PathUtil::DataFolder() { return Absolute(engine::Engine::Current().resources().root()); }

std::optional<std::string> PathUtil::NormalizeFullPath(std::string_view path) {
    try {
        return Absolute(path);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unexpected! {50C37BFF-7705-4FBD-81EB-D91CD0F9636E}") + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> PathUtil::AssetsPathToFullpath(std::string_view path) {
    const std::string p = NormalizeSlash(path);
    // The lowered copy serves the test only; p keeps the caller's letter case.
    if (!StartsWith(Lower(p), "assets/")) {
        Debug::LogError("Unexpected! {896CDC1A-C2E0-4416-BF59-567D9E190AC2}");
        return std::nullopt;
    }
    try {
        // With the data folder "/game/Assets", "Assets/a.txt" is joined to
        // "/game/Assets/../Assets/a.txt" and folds to "/game/Assets/a.txt".
        return Absolute(DataFolder() + "/../" + p);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unexpected! {896CDC1A-C2E0-4416-BF59-567D9E190AC2}") + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> PathUtil::GetAssetsRelativePath(std::string_view path) {
    std::string full = NormalizeSlash(path);
    if (StartsWith(Lower(full), "assets")) {
        auto abs = AssetsPathToFullpath(full);
        if (!abs) return std::nullopt;
        full = *abs;
    }
    std::string data;
    try {
        data = DataFolder();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unexpected! {FD4080BA-C74A-4767-BFFF-A1E9100A274A}") + e.what());
        return std::nullopt;
    }
    // The min keeps substr from throwing when the path is shorter than the data folder. For
    // "/game/Assets/a/b.txt" and a data folder of 12 characters the rest is "/a/b.txt", and the
    // result "Assets/a/b.txt"; the folder itself leaves an empty rest and gives "Assets".
    const std::string rest = full.substr(std::min(full.size(), data.size()));
    // The folder itself or something below it, not a sibling that shares its name's start.
    if (!StartsWith(Lower(full), Lower(data)) || !(rest.empty() || rest.front() == '/')) {
        Debug::LogError("Unexpected! {FD4080BA-C74A-4767-BFFF-A1E9100A274A}");
        return std::nullopt;
    }
    return "Assets" + rest;
}

bool PathUtil::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative glob with one backtrack point: linear in practice, no recursion.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; its place and the name position are kept for a
            // retry.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and the pattern resumes
            // behind it. For "ab.txt" and "*.txt" it takes "a", then "b", after which ".txt"
            // matches to the end.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<std::vector<std::string>> PathUtil::GetFilesInFolder(const std::string& folder,
                                                                   const std::string& pattern) {
    try {
        // A missing folder gives false here and is logged without a reason; other file system
        // errors throw and reach the handler below.
        if (!fs::is_directory(folder)) {
            Debug::LogError("Unexpected! {92D93F86-8582-4027-B640-AE0141CD7933}");
            return std::nullopt;
        }
        std::vector<std::string> out;
        for (const fs::path& f : SortedEntries(folder, false)) {
            const std::string name = f.filename().string();
            // Names starting with a dot are listed too, unlike in GetAllFilesFromFolder.
            if (MatchesPattern(name, pattern)) out.push_back(name);
        }
        return out;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unexpected! {92D93F86-8582-4027-B640-AE0141CD7933}") + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> PathUtil::GetAllFilesFromFolder(const std::string& root,
                                                                        const std::string& pattern) {
    try {
        if (!fs::is_directory(root)) {
            Debug::LogError("Unexpected! {4F22240F-CE40-4F03-8643-4EF6ED3A8405}");
            return std::nullopt;
        }
        std::vector<std::string> out;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
            for (const fs::path& f : SortedEntries(dir, false))
                if (!IsHidden(f) && MatchesPattern(f.filename().string(), pattern)) out.push_back(f.generic_string());
            // Only entries below the root are tested for being hidden, so a root whose own name
            // starts with a dot is still walked.
            for (const fs::path& d : SortedEntries(dir, true))
                if (!IsHidden(d)) walk(d);
        };
        walk(root);
        return out;
    } catch (const std::exception& e) {
        // An exception from any depth ends the whole walk and drops the files gathered so far, so
        // the caller never gets a list cut short by it.
        Debug::LogError(std::string("Unexpected! {4F22240F-CE40-4F03-8643-4EF6ED3A8405}") + e.what());
        return std::nullopt;
    }
}

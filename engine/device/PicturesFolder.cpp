/*
 * Works out the folder for shared pictures from an explicit choice, the environment and the
 * user-dirs text, without creating or checking it. Resolve tries the sources in order and stops at
 * the first that answers; FromUserDirs parses the text alone, so it touches neither files nor
 * environment. Unset, unreadable or malformed sources fall through to the next one.
 */
#include "engine/device/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A file that cannot be opened gives an empty text, in which FromUserDirs finds no setting.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The value of a quoted assignment with the shell escapes the file may hold; none when unquoted
// or unterminated.
std::optional<std::string> Unquote(const std::string& v) {
    if (v.size() < 2 || v.front() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i < v.size(); ++i) {
        // Only blanks may follow the closing quote; anything else there makes the whole value
        // invalid.
        if (v[i] == '"') return Trim(v.substr(i + 1)).empty() ? std::optional<std::string>(out) : std::nullopt;
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PicturesFolder::FromUserDirs(const std::string& text, const std::string& home) {
    std::optional<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        static const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::optional<std::string> value = Unquote(line.substr(key.size()));
        if (!value) continue;
        static const std::string homeMark = "$HOME";
        std::string dir;
        // $HOME must end there or be followed by a slash, so $HOMES/x is not taken for the home
        // folder.
        if (value->compare(0, homeMark.size(), homeMark) == 0 &&
            (value->size() == homeMark.size() || (*value)[homeMark.size()] == '/')) {
            if (home.empty()) continue;
            dir = home + value->substr(homeMark.size());
        } else if (!value->empty() && value->front() == '/') {
            dir = *value;
        } else {
            continue;
        }
        // The file's own rule: a pictures folder equal to home means none is set.
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        std::string bareHome = home;
        while (bareHome.size() > 1 && bareHome.back() == '/') bareHome.pop_back();
        // With home /home/u, the value $HOME/ becomes /home/u once the slashes go, equals home and
        // clears an earlier find; a malformed later line was skipped above and clears nothing.
        found = dir == bareHome ? std::nullopt : std::optional<std::string>(dir);  // the last line wins
    }
    return found;
}

std::string PicturesFolder::Resolve(const std::string& explicitDir) {
    // An explicit folder or the variable is used as it stands; the subfolder is added only to a
    // pictures folder.
    if (!explicitDir.empty()) return explicitDir;
    if (const std::string d = Env("HAMSTER_PICTURES_DIR"); !d.empty()) return d;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::optional<std::string> pictures;
    if (!config.empty()) pictures = FromUserDirs(ReadFile(config + "/user-dirs.dirs"), home);
    if (!pictures) pictures = (home.empty() ? std::string(".") : home) + "/Pictures";
    return *pictures + "/" + kSubfolder;
}

}  // namespace engine

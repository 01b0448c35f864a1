#pragma once
// Where shared photographs are kept on a desktop, in place of a phone's share sheet: the folder
// given by the setting (--pictures-dir), else $HAMSTER_PICTURES_DIR, else "Hamster" in the
// user's pictures folder (XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, or of
// ~/.config/user-dirs.dirs, else ~/Pictures).
#include <optional>
#include <string>

namespace engine {

class PicturesFolder {
public:
    static constexpr const char* kSubfolder = "Hamster";

    // The folder for an explicit choice (empty: from the environment and the user-dirs file).
    static std::string Resolve(const std::string& explicitDir);
    // XDG_PICTURES_DIR of a user-dirs text, its "$HOME" replaced by home; none when the text
    // does not set it to "$HOME/..." or an absolute path (the only forms the file allows).
    static std::optional<std::string> FromUserDirs(const std::string& text, const std::string& home);
};

}  // namespace engine

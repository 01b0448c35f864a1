#pragma once
// The data folder: --data-dir, else $HAMSTER_DATA_DIR, else $XDG_DATA_HOME/hamster, else
// ~/.local/share/hamster. Created when missing.
#include <string>

namespace engine {

// The folder to use for an explicit choice (empty: from the environment).
std::string ResolveDataFolder(const std::string& explicitDir);
// Creates the folder and its parents; false when that fails.
bool EnsureFolder(const std::string& dir);

} // namespace engine

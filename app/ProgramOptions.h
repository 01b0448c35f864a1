#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <vector>

struct ProgramOptions {
    std::string dataDir;
    std::string savedGamesDir;  // the saved-games store; empty: net.ini's saved_games_dir, else XDG
    std::string picturesDir;  // where shared photographs are kept; empty: from the environment
    std::string resources;
    std::optional<long long> frames;
    std::optional<unsigned> seed;
    std::string script;  // a file of UI steps to run frame by frame; empty: none
    // Where frames go: a window when a display is present (Auto), or always one, or off screen.
    enum class Display { Auto, Window, Headless };
    Display display = Display::Auto;
    std::string screenshot;  // a PNG file of the last frame, written when the run ends; empty: none
    // Stand-in device cameras, in device order: a PNG file or a folder of them each.
    std::vector<std::string> cameras;
    // Debug builds: the debug scene loaded after the boot scene instead of the application's
    // flow ("dbgmenu", "testscreens"); empty: none.
    std::string debugScene;
    bool sound = false;  // play through the sound device; without it, sounds are only recorded
    bool fast = false;
    bool help = false;
};

// Parses the arguments; on a bad option or value (a --camera naming no file or folder among
// them), returns none and sets `error` to one line.
std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv, std::string& error);
const char* ProgramUsage();

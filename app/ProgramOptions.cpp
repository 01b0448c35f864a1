/*
 * Turns the command line into a ProgramOptions, or into a one-line error when an argument cannot
 * be used. The parser walks the arguments once from left to right, and each option that takes a
 * value consumes the argument after it. Numbers go through a strict helper that accepts only text
 * that is a number from end to end. The first bad argument ends the parse, so a caller gets either
 * a complete set of options or none. The usage text is kept by hand beside the parser, so an
 * option added to one has to be added to the other.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "debug/DebugScenes.h"

namespace {

// The target type sets what is accepted: from_chars reads a minus sign only for signed types, and
// it never skips leading blanks or takes a plus sign. A number too large for T comes back as an
// error code and leaves `out` unchanged.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // Requiring p to reach the end refuses trailing text: "12x" stops at the x, so it fails
    // although 12 was read.
    return !text.empty() && ec == std::errc() && p == e;
}

} // namespace

const char* ProgramUsage() {
    // The adjacent literals join into one string constant, so the pointer stays valid for the
    // whole run and must not be freed.
    return "usage: hamster [--data-dir DIR] [--resources DIR] [--frames N] [--seed N] [--fast] [--script FILE]\n"
           "               [--window | --headless] [--screenshot FILE] [--sound] [--camera FILE]...\n"
           "               [--pictures-dir DIR] [--saved-games DIR] [--debug-scene NAME] [--help]\n"
           "  --data-dir DIR   folder of the save data (default: $HAMSTER_DATA_DIR or the XDG data home)\n"
           "  --saved-games DIR  folder of the cloud backups (default: saved_games_dir of\n"
           "                   SettingIni/net.ini, else \"hamster-saved-games\" in the XDG data home)\n"
           "  --pictures-dir DIR  folder the shared photographs are kept in (default:\n"
           "                   $HAMSTER_PICTURES_DIR or \"Hamster\" in the XDG pictures folder)\n"
           "  --resources DIR  folder of the packaged resources\n"
           "  --debug-scene NAME  debug builds: after the boot scene, load the debug scene NAME\n"
           "                   (dbgmenu, testscreens) instead of the application\n"
           "  --frames N       stop after N frames and exit 0\n"
           "  --seed N         seed of the random generator\n"
           "  --fast           run frames without waiting for the 30 frames per second pace\n"
           "  --script FILE    run the UI steps of the file frame by frame, then exit (steps: wait N,\n"
           "                   waitfor NODE [FRAMES], waitfor3d NODE [FRAMES], load TEMPLATE, tap NODE,\n"
           "                   tap3d NODE, touch X Y [FRAMES], drag X1 Y1 X2 Y2 [FRAMES],\n"
           "                   pinch X Y FROM TO [FRAMES], type NODE TEXT, key NAME, screenshot FILE,\n"
           "                   dump [FILE], bounds NODE, quit [CODE]); every widget event is printed\n"
           "                   as \"ui: KIND /PATH [VALUE]\" (a button's press as \"ui: click /PATH\")\n"
           "  --window         show the frames in a window (the default when a display is present)\n"
           "  --headless       draw the frames off screen (the default without a display)\n"
           "  --screenshot FILE  save the last frame as a PNG file when the run ends\n"
           "  --sound          play the music and effects through the sound device\n"
           "  --camera FILE    add a device camera that plays the PNG file or the folder of PNG files\n"
           "                   (once per device, in device order)\n"
           "  --help           show this text\n";
}

// On failure `error` is set and the options gathered so far are dropped; on success `error` is
// left as it was. A repeated option overwrites its earlier value, except --camera, which adds to a
// list.
std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv, std::string& error) {
    ProgramOptions o;
    // Starts at 1 because argv[0] holds the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. The next
        // argument is taken as it stands, even one that begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still yields an
            // error instead of the help.
            o.help = true;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--sound") {
            o.sound = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An argument of "" satisfies value(), so emptiness is tested separately; an empty
            // member would look the same as an option never given.
            if (o.dataDir.empty()) { error = "--data-dir needs a folder"; return std::nullopt; }
        } else if (arg == "--saved-games") {
            if (!value(o.savedGamesDir)) return std::nullopt;
            if (o.savedGamesDir.empty()) { error = "--saved-games needs a folder"; return std::nullopt; }
        } else if (arg == "--pictures-dir") {
            if (!value(o.picturesDir)) return std::nullopt;
            if (o.picturesDir.empty()) { error = "--pictures-dir needs a folder"; return std::nullopt; }
        } else if (arg == "--script") {
            if (!value(o.script)) return std::nullopt;
            if (o.script.empty()) { error = "--script needs a file"; return std::nullopt; }
        } else if (arg == "--window" || arg == "--headless") {
            const auto d = arg == "--window" ? ProgramOptions::Display::Window : ProgramOptions::Display::Headless;
            // Repeating the same flag is accepted; only the opposite one is refused, in whichever
            // order the two come.
            if (o.display != ProgramOptions::Display::Auto && o.display != d) {
                error = "--window and --headless exclude each other";
                return std::nullopt;
            }
            o.display = d;
        } else if (arg == "--debug-scene") {
            if (!value(o.debugScene)) return std::nullopt;
            if (!DebugScenes::Enabled()) {
                error = "--debug-scene needs a build with the debug tools";
                return std::nullopt;
            }
            // An empty path marks an unknown name, and the error then lists the known ones,
            // separated by commas.
            if (DebugScenes::PathOf(o.debugScene).empty()) {
                std::string names;
                for (const std::string& n : DebugScenes::Names()) names += (names.empty() ? "" : ", ") + n;
                error = "--debug-scene: no debug scene '" + o.debugScene + "' (there are " + names + ")";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
            if (o.screenshot.empty()) { error = "--screenshot needs a file"; return std::nullopt; }
        } else if (arg == "--camera") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) { error = "--camera needs a PNG file or a folder"; return std::nullopt; }
            // Found missing at start rather than when a screen first opens the camera.
            std::error_code ec;
            // With the error_code overload a missing path does not throw: its type is simply
            // neither of the two accepted below. Symbolic links are followed, so a link to a
            // folder counts as a folder.
            const auto kind = std::filesystem::status(v, ec).type();
            if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::directory) {
                error = "--camera needs a PNG file or a folder, and '" + v + "' is neither";
                return std::nullopt;
            }
            // Appended in command-line order, which is what gives each camera its device position.
            o.cameras.push_back(v);
        } else if (arg == "--resources") {
            if (!value(o.resources)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            // The type is signed, so "-5" parses and needs the explicit test; 0 is accepted.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned s = 0;
            // With an unsigned target "-1" already fails inside ParseNumber, so no range test
            // follows.
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // The member is optional, so a given seed of 0 stays distinct from no seed.
            o.seed = s;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

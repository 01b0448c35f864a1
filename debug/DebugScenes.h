#pragma once
// The debug tools' places in the scenes: the application scene's saved-games test panel and the
// posted-window drawer, and the debug scenes ("dbgmenu", "testscreens", the model test scene).
// In a build without the debug tools every operation does nothing and no debug scene exists.
#include <string>
#include <vector>

namespace engine {
class Engine;
class Node;
}  // namespace engine

class DebugScenes {
public:
    static constexpr const char* DBGMENU = "Ham/Scenes/900_debug/dbgmenu";
    static constexpr const char* TESTSCREENS = "Ham/Scenes/900_debug/testscreens";

    // Whether this build has the debug tools.
    static bool Enabled();
    // Adds the application scene's debug tools under its debug node.
    static void AddAppTools(engine::Node* debug);
    // Registers the debug scenes (the model test scene replaces its empty stand-in).
    static void Register(engine::Engine& e);
    // The scene path of a debug scene's short name ("dbgmenu", "testscreens"); empty when there
    // is none (always in a build without the tools).
    static std::string PathOf(const std::string& name);
    // After the boot scene, the named debug scene comes instead of the application's flow (the
    // post-boot scene loads it); false for a name that is no debug scene.
    static bool ReplaceAppFlow(engine::Engine& e, const std::string& name);
    // The short names, for the program's help and errors.
    static std::vector<std::string> Names();
};

#pragma once
// The hidden command console fed from the rename dialog. In a build with the debug tools, a
// text runs through the interpreter (debug/console/DebugCommandControl.h) when the server's
// version text allows debugging (G::bDbg); in any other build it returns at once.
#include <string>
#include <vector>

class DebugCommandControl;

class DebugCommand {
public:
    // Runs the command the text names when debug features are allowed; nothing otherwise.
    static void issue_cmd_if_valid(const std::string& text);

    // The interpreter, made by the first text with debugging allowed; null before that and in a
    // build without the debug tools.
    static DebugCommandControl* m_sm();
    // Drops the interpreter, as the end of the application does.
    static void Reset();

    // The texts handed over so far, for the console's callers to be checked by.
    static inline std::vector<std::string> s_issued;
};

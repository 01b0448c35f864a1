#pragma once
// The hidden command console fed from the rename dialog. Least form: a text is recorded and
// nothing runs; the commands come with the console's task.
#include <string>
#include <vector>

class DebugCommand {
public:
    // Runs the command the text names when debug features are allowed; nothing otherwise.
    static void issue_cmd_if_valid(const std::string& text);

    // The texts handed over so far, for the console's callers to be checked by.
    static inline std::vector<std::string> s_issued;
};

#pragma once
// The diagnostics of the motion-script reader and interpreter.
#include <cstdint>
#include <string>

namespace playcmd {

class util {
public:
    // Writes "ERROR AT <line> : <text>" as an ordinary line to the engine's log; nothing else
    // happens because of it.
    static void error(std::int32_t linenum, const std::string& text);
};

}  // namespace playcmd

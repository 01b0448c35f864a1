#pragma once
// The debug tools' own silent log: lines go to the engine's log, which only debug readers (and
// tests) subscribe to.
#include <string>

#include "engine/Engine.h"

struct DebugLog {
    static void Silent(const std::string& line) {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Info(line);
    }
};

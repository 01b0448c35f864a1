#pragma once
// Loading a motion script: words, commands, label table and store, and a fresh interpreter.
#include <memory>
#include <optional>
#include <string>

#include "behaviour/playcmd/WorkSet.h"
#include "behaviour/playcmd/pc_run.h"
#include "engine/Routine.h"

namespace playcmd {

class pc_main {
public:
    // Never fails: a text that does not read as commands gives commands that do nothing. The
    // routine has taken no step; the caller starts it.
    static std::shared_ptr<pc_run> Load(const std::optional<std::string>& text, engine::Routine& routine,
                                        std::shared_ptr<WorkSet>& ws);
};

}  // namespace playcmd

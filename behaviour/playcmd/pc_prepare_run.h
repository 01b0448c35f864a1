#pragma once
// Builds the store of a loaded script: its commands and label table.
#include <memory>
#include <vector>

#include "behaviour/playcmd/WorkSet.h"

namespace playcmd {

class pc_prepare_run {
public:
    // A label defined on several lines counts at its first line.
    static std::shared_ptr<WorkSet> prepare(std::vector<CMDITEM> cmds);
};

}  // namespace playcmd

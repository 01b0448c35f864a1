/*
 * Indexes the labels while cmds is still whole, then moves the commands into the store.
 */
#include "behaviour/playcmd/pc_prepare_run.h"

namespace playcmd {

std::shared_ptr<WorkSet> pc_prepare_run::prepare(std::vector<CMDITEM> cmds) {
    auto ws = std::make_shared<WorkSet>();
    // emplace does not overwrite, which keeps a repeated label at its first line.
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].id0() == WORDID::LABEL)
            if (auto name = cmds[i].S0()) ws->label_list.emplace(*name, static_cast<int>(i));
    ws->cmds = std::move(cmds);
    return ws;
}

}  // namespace playcmd

#include "behaviour/playcmd/pc_analize_sentence.h"

#include <optional>

namespace playcmd {

std::vector<CMDITEM> pc_analize_sentence::Analyze(const std::vector<WITEM>& tokens) {
    std::vector<CMDITEM> cmds;
    std::optional<CMDITEM> open;
    for (const WITEM& w : tokens) {
        if (w.id == WORDID::BEGIN) {
            if (open) cmds.push_back(std::move(*open));
            open = CMDITEM{w.num, {}};
            continue;
        }
        // Tokens before any BEGIN cannot come from the word analyser; they open a command of line 0.
        if (!open) open = CMDITEM{0, {}};
        open->param.push_back(w);
    }
    if (open) cmds.push_back(std::move(*open));
    return cmds;
}

}  // namespace playcmd

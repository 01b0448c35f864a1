#pragma once
// The sentence analyser: one command per line from the word analyser's tokens.
#include <vector>

#include "behaviour/playcmd/CMDITEM.h"

namespace playcmd {

class pc_analize_sentence {
public:
    // Each BEGIN opens a command with its line number; blank and comment lines keep theirs.
    static std::vector<CMDITEM> Analyze(const std::vector<WITEM>& tokens);
};

}  // namespace playcmd

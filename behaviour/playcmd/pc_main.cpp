/*
 * Chains the word analyser, the sentence analyser and the store builder, then makes an interpreter
 * and its routine for the result.
 */
#include "behaviour/playcmd/pc_main.h"

#include "behaviour/playcmd/pc_analize_sentence.h"
#include "behaviour/playcmd/pc_analize_word.h"
#include "behaviour/playcmd/pc_prepare_run.h"

namespace playcmd {

std::shared_ptr<pc_run> pc_main::Load(const std::optional<std::string>& text, engine::Routine& routine,
                                      std::shared_ptr<WorkSet>& ws) {
    ws = pc_prepare_run::prepare(pc_analize_sentence::Analyze(pc_analize_word::Analyze(text)));
    // Must be owned by a shared_ptr, because Run calls shared_from_this.
    auto run = std::make_shared<pc_run>();
    routine = run->Run(ws);
    return run;
}

}  // namespace playcmd

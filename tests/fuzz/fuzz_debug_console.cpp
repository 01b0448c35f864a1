// The debug console's typed texts from outside (debug builds): any rename text, and any command
// line of the text console, runs to its end without throwing; the interpreter always ends its
// run in a known phase and a text console answer always starts with "error :".
#include "debug/DebugCommand.h"
#include "debug/console/DebugCommandControl.h"
#include "debug/console/DebugTerminal.h"
#include "engine/Node.h"
#include "model/G.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const std::string text = fuzz::Text(data, size);
    // The interpreter: every word test and a run over the text, in whatever phase it stands.
    DebugCommandControl::is_valid_cmd(text);
    DebugCommandControl::GroupOf(text);
    G::bDbg = true;
    DebugCommand::issue_cmd_if_valid(text);
    if (DebugCommandControl* sm = DebugCommand::m_sm()) {
        const int phase = static_cast<int>(sm->m_phase);
        if (phase < 0 || phase > 2) fuzz::Finding("an unknown phase");
    }
    DebugCommand::s_issued.clear();
    // The text console, without a hamster.
    static DebugTerminal* terminal = engine::Node::Create("terminal")->AddComponent<DebugTerminal>();
    terminal->m_screen.clear();
    terminal->cmd(text);
    if (terminal->m_screen.rfind(DebugTerminal::kError, 0) != 0) fuzz::Finding("an answer without its mark");
    return 0;
}

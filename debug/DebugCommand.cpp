/*
 * Records each text first, even when debugging is off or compiled out, then runs it through one
 * interpreter that is made on demand and held in a function-local static until Reset drops it.
 */
#include "debug/DebugCommand.h"

#include <memory>

#if HAMSTER_DEBUG_TOOLS
#include "debug/console/DebugCommandControl.h"
#include "model/G.h"
#endif

namespace {

#if HAMSTER_DEBUG_TOOLS
std::unique_ptr<DebugCommandControl>& Interpreter() {
    static std::unique_ptr<DebugCommandControl> sm;
    return sm;
}
#endif

}  // namespace

void DebugCommand::issue_cmd_if_valid(const std::string& text) {
    s_issued.push_back(text);
#if HAMSTER_DEBUG_TOOLS
    // The server's "and_debug" opens the console only in a build that has it.
    if (!G::bDbg) return;
    auto& sm = Interpreter();
    // Later texts meet the same object, so what it holds carries over between commands.
    if (!sm) sm = std::make_unique<DebugCommandControl>();
    sm->m_input = text;
    sm->Run();
#endif
}

DebugCommandControl* DebugCommand::m_sm() {
#if HAMSTER_DEBUG_TOOLS
    return Interpreter().get();
#else
    return nullptr;
#endif
}

void DebugCommand::Reset() {
#if HAMSTER_DEBUG_TOOLS
    Interpreter().reset();
#endif
}

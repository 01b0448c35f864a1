/*
 * Lets the home panels run only when the switch, the menu flag and the top screen all agree.
 */
#include "debug/UIHomeDebug.h"

#include "debug/DebugPrimary.h"
#include "model/G.h"

bool UIHomeDebug::DebugMenuExecuteJudge() {
    if (!DebugPrimary::USE_UIHOMEDBGUI().m_use() || G::DBG_isMenu()) return false;
    const auto top = G::current_ui();
    return top && *top == "UIHomeControl";
}

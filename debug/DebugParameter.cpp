/*
 * Answers from the build switch, whose setter discards the value it is given.
 */
#include "debug/DebugParameter.h"

#include "debug/DebugPrimary.h"

bool DebugParameter::bFixShow() { return DebugPrimary::USE_PRAMFIXSHOWDBGGUI().m_use(); }

void DebugParameter::set_bFixShow(bool v) { DebugPrimary::USE_PRAMFIXSHOWDBGGUI().set_m_use(v); }

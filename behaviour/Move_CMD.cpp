/*
 * Records each request by name and keeps a running flag that RunNormal sets and destroyCmd clears.
 */
#include "behaviour/Move_CMD.h"

Move_CMD::~Move_CMD() {
    // A newer instance may have taken V, so only the one it still names clears it.
    if (V == this) V = nullptr;
}

void Move_CMD::RunNormal() {
    m_calls.emplace_back("RunNormal");
    m_running = true;
}

void Move_CMD::destroyCmd(std::function<void()> cb) {
    m_calls.emplace_back("destroyCmd");
    m_running = false;
    if (cb) cb();
}

void Move_CMD::ClearRunExec() { m_calls.emplace_back("ClearRunExec"); }

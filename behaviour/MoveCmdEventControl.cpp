#include "behaviour/MoveCmdEventControl.h"

MoveCmdEventControl::~MoveCmdEventControl() {
    if (V == this) V = nullptr;
}

void MoveCmdEventControl::Start() { V = this; }

void MoveCmdEventControl::Update() {
    if (V != this || !m_reqcb) return;
    // Requests are written by routines, after this frame's updates: the first update that sees
    // one is the next frame's.
    auto cb = std::move(m_reqcb);
    m_reqcb = {};
    m_reqtyp = MoveCmdEventType::none;
    cb();
}

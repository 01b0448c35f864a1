#include "session/MessageControl.h"

#include "model/G.h"

MessageControl::~MessageControl() {
    if (V == this) V = nullptr;
}

void MessageControl::SetEnable(bool b) {
    // A pending tear-down keeps the line dark until the main flow has carried it out.
    if (b && G::sig_destroy != DestroyMode::none) return;
    m_bEnable = b;
}

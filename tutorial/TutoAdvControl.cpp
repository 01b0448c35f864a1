#include "tutorial/TutoAdvControl.h"

#include <utility>

#include "model/G.h"

TutoAdvControl::~TutoAdvControl() {
    if (V == this) V = nullptr;
}

void TutoAdvControl::Start() {
    V = this;
    m_reqcb = nullptr;
}

void TutoAdvControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    m_shown_mode = G::tutoadv_mode;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

#include "tutorial/TutoFlow_HowToPlay_Control.h"

#include <utility>

TutoFlow_HowToPlay_Control::~TutoFlow_HowToPlay_Control() {
    if (V == this) V = nullptr;
}

void TutoFlow_HowToPlay_Control::Start() {
    V = this;
    m_reqcb = nullptr;
}

void TutoFlow_HowToPlay_Control::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    ++m_answered;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

#include "services/CloudSave2MainControl.h"

#include <utility>

CloudSave2MainControl::~CloudSave2MainControl() {
    if (V == this) V = nullptr;
}

void CloudSave2MainControl::Start() {
    V = this;
    m_reqcb = nullptr;
}

void CloudSave2MainControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    m_err = m_answer;
    m_mode = MODE_NONE;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

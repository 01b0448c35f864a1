#include "stage/PreStageControl.h"

#include <utility>

PreStageControl::~PreStageControl() {
    if (V == this) V = nullptr;
}

void PreStageControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    m_answered.push_back(m_req);
    m_req = REQ::none;
    std::exchange(m_reqcb, nullptr)();
}

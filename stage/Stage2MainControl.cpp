#include "stage/Stage2MainControl.h"

void Stage2MainControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_requestDestroy))) return;
    ++m_destroy_count;
    auto cb = std::move(m_requestDestroy);
    m_requestDestroy = nullptr;
    cb();
}

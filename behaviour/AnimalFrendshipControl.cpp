#include "behaviour/AnimalFrendshipControl.h"

#include <utility>

void AnimalFrendshipControl::Update() {
    if (!m_reqcb) return;
    ++m_run_count;
    m_last_bChild = m_bChild;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

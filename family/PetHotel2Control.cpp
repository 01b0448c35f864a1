#include "family/PetHotel2Control.h"

#include <utility>

PetHotel2Control::~PetHotel2Control() {
    if (V == this) V = nullptr;
}

void PetHotel2Control::Start() {
    V = this;
    m_reqcb = nullptr;
}

void PetHotel2Control::ReturnPet(std::function<void()> cb) { m_reqcb = std::move(cb); }

void PetHotel2Control::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    m_status = m_answer;
    ++m_returns;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

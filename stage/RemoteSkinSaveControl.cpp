#include "stage/RemoteSkinSaveControl.h"

#include <utility>

RemoteSkinSaveControl::~RemoteSkinSaveControl() {
    if (V == this) V = nullptr;
}

void RemoteSkinSaveControl::Start() {
    V = this;
    m_reqcb = nullptr;
}

void RemoteSkinSaveControl::Update() {
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    m_asked.emplace_back(m_reqmode, m_skin);
    m_err = m_fail_with.value_or("");
    m_tex = nullptr;
    m_reqmode = REQMODE::none;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

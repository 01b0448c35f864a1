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
    if (!m_reqcb) {
        m_seen = false;
        return;
    }
    // Answered at the update after the one that found the request.
    if (!m_seen) {
        m_seen = true;
        return;
    }
    m_seen = false;
    m_asked.push_back(m_skin);
    m_err = m_fail_with.value_or("");
    m_tex = nullptr;
    m_reqmode = REQMODE::none;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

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
    m_shown_mode = G::tutoadv_mode;
    auto cb = std::exchange(m_reqcb, nullptr);
    cb();
}

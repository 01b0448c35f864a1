#include "tutorial/FureaiTutoControl.h"

#include "model/G.h"

FureaiTutoControl::~FureaiTutoControl() {
    if (V == this) V = nullptr;
}

void FureaiTutoControl::Resume() {
    ++m_resume_count;
    m_resumed = true;
}

void FureaiTutoControl::Update() {
    if (!m_gate.Due(m_resumed)) return;
    m_resumed = false;
    G::set_fureai_tuto_done(true);
}

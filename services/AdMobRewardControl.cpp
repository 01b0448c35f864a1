#include "services/AdMobRewardControl.h"

void AdMobRewardControl::Update() {
    if (!m_gate.Due(m_req != REQ::none)) return;
    if (m_req == REQ::preload) ++m_preload_count;
    m_req = REQ::none;
}

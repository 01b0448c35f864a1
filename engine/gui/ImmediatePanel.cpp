#include "engine/gui/ImmediatePanel.h"

namespace engine {

ImmediatePanel::~ImmediatePanel() { Leave(); }

void ImmediatePanel::OnEnable() {
    if (m_panel || !Engine::HasCurrent()) return;
    m_host = &ImmediateGui::Get();
    m_panel = m_host->AddPanel([this] { OnGUI(); });
}

void ImmediatePanel::OnDisable() { Leave(); }

void ImmediatePanel::Leave() {
    // The layer may be gone with its engine already; only the layer of the running engine is told.
    if (m_panel && m_host && ImmediateGui::Find() == m_host) m_host->RemovePanel(m_panel);
    m_panel = 0;
    m_host = nullptr;
}

}  // namespace engine

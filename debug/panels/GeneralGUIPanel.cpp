#include "debug/panels/GeneralGUIPanel.h"

#include "debug/GeneralGUI.h"

void GeneralGUIPanel::DrawPanel() {
    GeneralGUI* host = GeneralGUI::V;
    if (!host || !host->m_guiAction) return;
    if (!host->m_doneGuiInit) {
        host->m_skin = G::gui_skin();
        host->m_doneGuiInit = true;
    }
    // A copy: the posted window may clear itself while it draws.
    const auto action = host->m_guiAction;
    action();
}

#pragma once
// Draws the window that debug code posts on GeneralGUI (its m_guiAction), once per pass.
#include "debug/panels/DebugPanel.h"

class GeneralGUIPanel : public DebugPanel {
protected:
    void DrawPanel() override;
};

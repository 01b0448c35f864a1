#pragma once
// The main flow machine of the session. Its screens and flow come with the session; for now it
// keeps the list of screen panels and waits.
#include <vector>

#include "engine/Node.h"
#include "framework/StateManager.h"

class UIMainControl : public StateManager {
    HAM_MACHINE(UIMainControl)
public:
    // Every window's panel, appended once by the window.
    static inline std::vector<engine::Ref<engine::Node>> panel_list;

    // Raised by the agreement window's callback once the player accepted the terms.
    bool m_bAgreement_done = false;
    // Opens the agreement window; its callback only raises m_bAgreement_done.
    void uiagr_show_start();

    void S_START(bool bFirst);
    void S_END(bool bFirst);
};

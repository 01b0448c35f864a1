#pragma once
// The main flow machine of the session. Its screens and flow come with the session; for now it
// keeps the list of screen panels and waits.
#include <string>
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

    // Key in the platform preference store (outside the key table) of the release that last
    // passed the update-notice check.
    std::string updateshow_key = "updateshow_version_key";
    // Whether this release differs from the one stored under updateshow_key (empty when absent);
    // records this release, so the notice opens once per release.
    bool updateshow_need();
    // The same comparison without recording.
    bool updateshow_need_fetch() const;

    // Steps the registered main flow machine once now (the home screen's press goes through in
    // the frame it arrived); nothing without one.
    static void ForceUpdate();

    void S_START(bool bFirst);
    void S_END(bool bFirst);
};

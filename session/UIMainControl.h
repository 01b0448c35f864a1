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

    // Raised by the update notice's callback.
    bool m_updateshow_done = false;
    // Opens the update notice; its callback raises m_updateshow_done.
    void updateshow_start();

    // Steps the registered main flow machine once now (the home screen's press goes through in
    // the frame it arrived); nothing without one.
    static void ForceUpdate();

    void S_START(bool bFirst);
    // Until the start-up sequence comes: in PLAY mode the home screen, the windows and the update
    // notice are made, the cover goes, and the notice opens once per release.
    void S_CREATE_NOTICE_SCREENS(bool bFirst);
    void S_CHEC_UPDATESHOW(bool bFirst);
    void S_UPDATE_SHOW(bool bFirst);
    void S_END(bool bFirst);

private:
    int m_notice_screens_left = 0;
};

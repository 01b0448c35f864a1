/*
 * Holds the splash for BOOT_WAIT, requests the boot scene, then moves to S_SET_CAM1, which StepOwn
 * leaves alone.
 */
#include "session/SplashControl.h"

#include "session/AppScenenManager.h"

SplashControl* SplashControl::CreateSceneData() { return AddTo<SplashControl>(BuildSceneNodes("Splash")); }

void SplashControl::OnDestroy() {
    // Another instance may hold V by now; its entry stays.
    if (V == this) V = nullptr;
}

void SplashControl::StepOwn(St s) {
    switch (s) {
        case St::S_WAIT_BOOT:
            if (!m_waiting) {
                m_waiting = true;
                m_wait = TimeUtil::WaitTime(BOOT_WAIT);
            }
            if (!m_wait.IsDone()) return;
            // Cleared so that entering this state again starts a fresh wait.
            m_waiting = false;
            Go(St::S_GOTO_BOOT);
            break;
        case St::S_GOTO_BOOT:
            AppScenenManager::goto_boot();
            Go(St::S_SET_CAM1);
            break;
        default:
            break;
    }
}

/*
 * Counts updates from 0 and calls goto_boot when the count is 3.
 */
#include "session/splash.h"

#include "framework/VersionInfo.h"
#include "session/AppScenenManager.h"

void splash::Awake() {
    m_counter = 0;
    VersionInfo::CreateVersionInfo();
}

void splash::Update() {
    if (m_counter++ == 3) AppScenenManager::goto_boot();
}

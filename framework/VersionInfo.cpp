/*
 * Start fills the two version strings in G from the build settings, then hides its own node and,
 * when that reference is live, the m_loc node too.
 */
#include "framework/VersionInfo.h"

#include <string>

#include "data/SettingIni.h"
#include "model/G.h"

void VersionInfo::CreateVersionInfo() {
    const auto part = [](const char* key) { return SettingIni::build_get("ver", key).value_or(""); };
    const std::string release = part("majorver") + "." + part("minorver") + "." + part("patchver");
    G::releaseVersion = release;
    G::buildVersionWithSvnRev = release + BUILD_SUFFIX;
}

void VersionInfo::Start() {
    CreateVersionInfo();
    node()->SetActive(false);
    if (engine::Node* loc = m_loc.get()) loc->SetActive(false);
}

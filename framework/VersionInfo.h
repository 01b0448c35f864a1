#pragma once
// Builds the version strings of the run from the packaged build settings into the global hub:
// the release version that the update check compares, and the build version that the splash
// shows and the cache check stores.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class VersionInfo : public engine::Cloneable<VersionInfo> {
public:
    // Appended to the release version to tell builds apart.
    static constexpr const char* BUILD_SUFFIX = ".20251010";

    // A node hidden at start.
    engine::Ref<engine::Node> m_loc;

    // G::releaseVersion = "major.minor.patch" from the section "ver" of "build.ini" (a missing
    // value gives an empty part); G::buildVersionWithSvnRev = that and BUILD_SUFFIX.
    static void CreateVersionInfo();

    void Start() override;
};

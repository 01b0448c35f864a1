#pragma once
// Build-time debug switches; only their defaults matter.
class DebugPrimary {
public:
    static constexpr bool USE_UI_STATEMACHINE_LOG = false;
    static constexpr bool USE_HOME_ADBANNER_ENABLE = false;
    static constexpr bool USE_HOMETOP_ADBANNER_ENABLE = true;
    // The model builder takes its clips from the clip-set packages.
    static constexpr bool USE_ABSET_ANIMCLIPS = true;
    // The stage shows the version label under the kept root.
    static constexpr bool USE_VERSIONANDFPSSHOW = true;
    // The title's debug menu: while on, a preload builds no stage.
    static constexpr bool USE_UITITLEDBGUI = false;
    // The shop loads its hotel layout with the pet-hotel tab.
    static constexpr bool USE_PETHOTELSHOW = false;
};

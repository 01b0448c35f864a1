#pragma once
// The scene switcher: every scene path of the application, one load operation each. A load
// replaces the current scene at the start of the next frame; kept objects survive it.
class AppScenenManager {
public:
    static constexpr const char* BOOT = "Ham/Scenes/000_boot/boot";
    static constexpr const char* POSTBOOT = "Ham/Scenes/005_postboot/postboot";
    static constexpr const char* APP = "Ham/Scenes/010_app/app";
    static constexpr const char* GAME = "Ham/Scenes/050_game/game";
    static constexpr const char* MODELTEST = "Ham/Scenes/100_modeltest/modeltest";
    static constexpr const char* AR_SI = "Ham/Scenes/110_ar_marker/ar_si";
    static constexpr const char* AR_MARKER = "Ham/Scenes/110_ar_marker/ar_marker";
    static constexpr const char* AR_GROUND = "Ham/Scenes/120_ar_ground/ar_ground";

    static void goto_boot();
    static void goto_postboot();
    static void goto_app();
    static void goto_game();
    static void goto_modeldebug();
    static void goto_ar_si();
    static void goto_ar_marker();
    static void goto_ar_ground();
};

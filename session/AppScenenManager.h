#pragma once
// The scene chain of start-up.
class AppScenenManager {
public:
    static constexpr const char* BOOT = "Ham/Scenes/000_boot/boot";
    static constexpr const char* POSTBOOT = "Ham/Scenes/005_postboot/postboot";
    static constexpr const char* APP = "Ham/Scenes/010_app/app";
    static constexpr const char* GAME = "Ham/Scenes/050_game/game";

    // Loads the post-boot scene in place of the current one; it arrives in a later frame.
    static void goto_postboot();
};

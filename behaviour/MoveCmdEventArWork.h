#pragma once
// The camera-overlay switch of a script event's player (the player knows it as ar_work): each
// player makes one and cleans it up once its event has played. The first changeFlip hides the
// background camera, keeps the main camera's clear flags and sets them to depth only, hides the
// cage and loads the camera-overlay scene; the second, and the clean-up while the overlay is on,
// show the background camera, restore the clear flags, show the cage and load the app scene.
// Nothing in the game turns it on, so the players' clean-up does nothing.
#include <optional>

#include "engine/Camera.h"

class MoveCmdEventArWork {
public:
    // The overlay scene is on.
    bool bArScene = false;
    // The main camera's clear flags while the overlay is on.
    std::optional<engine::CameraClearFlags> m_saveclearflg;

    // Switches to the overlay scene, or back when it is on.
    void changeFlip();
    // Back to the app scene when the overlay is on; nothing otherwise.
    void destory();

private:
    void ToOverlay();
    void ToApp();
};

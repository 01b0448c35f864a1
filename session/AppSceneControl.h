#pragma once
// The application scene's machine: it only ends. Everything the scene shows is built by the main
// flow and the stage. It also holds a path that fades the default overlay in over 0.5 s and
// shows the UI manager; its start never chooses it (a test enters S_FADEIN itself).
#include "framework/StateManager.h"

class AppSceneControl : public StateManager {
    HAM_MACHINE(AppSceneControl)
public:
    static constexpr float FADEIN_TIME = 0.5f;

    void S_START(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_SHOW_UI(bool bFirst);
    void S_END(bool bFirst);
};

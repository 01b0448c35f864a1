#pragma once
// The application scene's machine: it only ends. Everything the scene shows is built by the main
// flow and the stage.
#include "framework/StateManager.h"

class AppSceneControl : public StateManager {
    HAM_MACHINE(AppSceneControl)
public:
    void S_START(bool bFirst);
    void S_END(bool bFirst);
};

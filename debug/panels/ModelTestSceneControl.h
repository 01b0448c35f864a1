#pragma once
// The model test scene's machine: covers the screen, shows the main hamster model and fades in.
//   S_START > S_HIDESCENE > S_SET_ANIMAL > S_FADEIN > S_END
#include "framework/StateManager.h"

class ModelTestSceneControl : public StateManager {
    HAM_MACHINE(ModelTestSceneControl)
public:
    static constexpr float kFadeSeconds = 0.5f;

    void S_START(bool bFirst);
    void S_HIDESCENE(bool bFirst);
    void S_SET_ANIMAL(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_END(bool bFirst);
};

#pragma once
// The model test scene's host: runs ModelTestSceneControl once per frame and hides the main
// hamster model when it goes.
#include <memory>

#include "debug/panels/ModelTestSceneControl.h"
#include "engine/Component.h"

class MpdelTest : public engine::Component {
public:
    std::unique_ptr<ModelTestSceneControl> m_sm;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

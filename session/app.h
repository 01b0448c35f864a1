#pragma once
// The application scene's component: owns its AppSceneControl and steps it once a frame.
#include <memory>

#include "engine/Component.h"
#include "session/AppSceneControl.h"

class app : public engine::Component {
public:
    std::unique_ptr<AppSceneControl> m_sm;

    void Start() override;
    void Update() override;
};

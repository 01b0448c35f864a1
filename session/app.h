#pragma once
// The application scene's component: owns its AppSceneControl and steps it once a frame, and
// puts the scene's motion-script runner and script event player beside itself.
#include <memory>

#include "engine/Component.h"
#include "session/AppSceneControl.h"

class app : public engine::Component {
public:
    std::unique_ptr<AppSceneControl> m_sm;

    void Awake() override;
    void Start() override;
    void Update() override;
};

#pragma once
// Sits on an effect camera that is a child of another camera's node (the "Effect" layer drawn
// over the stage or an event scene) and keeps its field of view equal to the parent camera's,
// so the effects line up with the view they overlay. It has no operations for others.
#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/StateStepper.h"

namespace engine {
class Camera;
class Node;
}

class CameraStageEffectControl : public engine::Component, public StateStepper<CameraStageEffectControl> {
public:
    using StateOwner = CameraStageEffectControl;
    using State = StateStepper<CameraStageEffectControl>::State;

    void Start() override;
    void Update() override;

    engine::Ref<engine::Node> m_pobj;
    engine::Ref<engine::Camera> m_pcam;
    engine::Ref<engine::Camera> m_cam;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_SYNCFOV(bool bFirst);
    void S_TICK(bool bFirst);
};

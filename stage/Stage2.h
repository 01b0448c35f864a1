#pragma once
// The stage host: publishes the stage's cameras in G, holds the lifecycle machine
// Stage2MainControl with its event queue, registers it under its class name while it lives and
// steps it once per frame, except in the frame a touch begins and the 15 after it.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/EventMachine.h"

class Stage2 : public engine::Component {
public:
    static constexpr int kTouchPause = 15;
    static constexpr const char* kMachineName = "Stage2MainControl";

    static inline Stage2* V = nullptr;

    ~Stage2() override;
    void Start() override;
    void Update() override;

    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Camera> m_camForEvent;
    engine::Ref<engine::Camera> m_camForCmdEvent;
    engine::Ref<engine::Camera> m_camForBirthEvent;
    engine::Ref<engine::Node> m_mainCamRoot;
    std::unique_ptr<EventMachine> m_eventmachine;
    int m_busy = 0;

private:
    bool TouchPause();
    bool m_registered = false;
};

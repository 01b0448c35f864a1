#pragma once
// The post-boot scene's component: asks for the application scene on every frame whose engine
// time is more than one second past its start.
#include "engine/Component.h"

class postboot : public engine::Component {
public:
    static constexpr float WAIT = 1.0f;
    float m_limit = 0.0f;

    void Start() override;
    void Update() override;
};

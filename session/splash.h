#pragma once
// The first scene's component: builds the version strings when it is made and asks for the boot
// scene on its fourth frame, whatever the frame rate.
#include "engine/Component.h"

class splash : public engine::Component {
public:
    int m_counter = 0;

    void Awake() override;
    void Update() override;
};

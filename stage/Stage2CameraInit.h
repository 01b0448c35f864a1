#pragma once
// Put on a stage camera: fits the camera's viewport to the screen geometry whenever enabled.
#include "engine/Component.h"

class Stage2CameraInit : public engine::Component {
public:
    void OnEnable() override;
};

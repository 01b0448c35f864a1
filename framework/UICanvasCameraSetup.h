#pragma once
// Sets up the screens' canvas and camera when it wakes: the screen geometry learns the device
// size, the canvas takes the reference size, and the camera looks at the canvas orthographically
// from 100 units in front, drawing into the view rectangle.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"

class UICanvasCameraSetup : public engine::Component {
public:
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Camera> m_cam;

    void Awake() override;
};

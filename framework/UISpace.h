#pragma once
// The screens' shared space on the node "ui_space": the UI canvas and its camera, copied when it
// wakes from the UICanvasCameraSetup on the same node. Scene data sets the setup's fields while
// the node is inactive, so both wake with them in place.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"

class UISpace : public engine::Component {
public:
    static inline UISpace* V = nullptr;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Camera> m_camera;

    void Awake() override;
    ~UISpace() override;
};

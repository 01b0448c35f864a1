#pragma once
// The screens' shared space on the node "ui_space": the UI canvas and its camera, copied when it
// wakes from the UICanvasCameraSetup on the same node. Scene data sets the setup's fields while
// the node is inactive, so both wake with them in place.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

class UIManager;

class UISpace : public engine::Component {
public:
    static inline UISpace* V = nullptr;
    // Above the 3D overlays (9, 10), below the default overlay (40).
    static constexpr float CAMERA_DEPTH = 20.0f;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Camera> m_camera;

    void Awake() override;
    ~UISpace() override;

    // The nodes of the screens' space as the scene data lays them out under `root`:
    // "UI/ui_space/Canvas" (canvas and canvas group), the UI camera and the screen manager,
    // built inactive so every component wakes with its fields set.
    struct SceneData {
        engine::Node* ui = nullptr;
        engine::Canvas* canvas = nullptr;
        engine::CanvasGroup* group = nullptr;
        engine::Camera* camera = nullptr;
        UIManager* manager = nullptr;
    };
    static SceneData CreateSceneData(engine::Node* root);
};

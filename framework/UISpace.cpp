#include "framework/UISpace.h"

#include "engine/Layers.h"
#include "engine/Node.h"
#include "framework/UICanvasCameraSetup.h"
#include "framework/UIManager.h"

void UISpace::Awake() {
    V = this;
    if (auto* setup = node()->GetComponent<UICanvasCameraSetup>()) {
        m_canvas = setup->m_canvas;
        m_camera = setup->m_cam;
    }
}

UISpace::~UISpace() {
    if (V == this) V = nullptr;
}

UISpace::SceneData UISpace::CreateSceneData(engine::Node* root) {
    SceneData d;
    d.ui = engine::Node::Create("UI", root);
    d.ui->SetActive(false);
    engine::Node* space = engine::Node::Create("ui_space", d.ui);
    engine::Node* canvasNode = engine::Node::Create("Canvas", space);
    d.canvas = canvasNode->AddComponent<engine::Canvas>();
    d.group = canvasNode->AddComponent<engine::CanvasGroup>();
    d.camera = engine::Node::Create("UICamera", space)->AddComponent<engine::Camera>();
    // The screens draw over the 3D view and its overlays, below the default overlay "Fade".
    d.camera->clearFlags = engine::CameraClearFlags::Depth;
    d.camera->depth = CAMERA_DEPTH;
    // It sits in front of the canvas, near the stage's origin: drawing the stage's layers too put
    // a copy of the cage a few pixels wide in the middle of every screen.
    d.camera->cullingMask = 1 << engine::Layers::NameToLayer("UI");
    auto* setup = space->AddComponent<UICanvasCameraSetup>();
    setup->m_canvas = d.canvas;
    setup->m_cam = d.camera;
    space->AddComponent<UISpace>();
    d.manager = engine::Node::Create("UIManager", d.ui)->AddComponent<UIManager>();
    d.manager->m_canvasGroup = d.group;
    d.manager->m_camera = d.camera;
    d.ui->SetActive(true);
    return d;
}

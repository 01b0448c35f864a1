#pragma once
// The device-camera background of the album's camera view: a plane showing one device camera,
// drawn by its own orthographic picture camera beneath the 3D scene.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Node.h"

class BGWebCamControl;

class BGWebCam : public engine::Component {
public:
    static inline BGWebCam* V = nullptr;
    // Below every 3D camera: the stage draws over the picture, clearing depth only.
    static constexpr float PICTURE_CAMERA_DEPTH = -20.0f;
    static constexpr const char* LAYER = "BGWebCam";

    engine::Ref<engine::Node> m_camtexobj;
    engine::Ref<engine::Camera> m_cam;

    // The plane and its camera below `parent`, both hidden, with this component on `parent`.
    static BGWebCam* CreateSceneData(engine::Node* parent);

    void Awake() override;
    ~BGWebCam() override;

    // Shows or hides the plane and the picture camera; each showing opens the device anew.
    void Show(bool b);
    void SetDevId(int i);
    int NumDev() const;
    BGWebCamControl* control() const;
};

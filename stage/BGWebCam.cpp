/*
 * Builds and switches the device-camera backdrop. CreateSceneData hangs an orthographic camera and
 * a unit quad below the given parent, wires both into a BGWebCamControl and leaves them hidden.
 * Show then toggles the two nodes together; enabling the plane restarts the control's state
 * machine, which opens the device. The remaining methods forward to that control, and tolerate a
 * plane that is gone.
 */
#include "stage/BGWebCam.h"

#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Primitives.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "framework/CameraScaler.h"
#include "stage/BGWebCamControl.h"

BGWebCam* BGWebCam::CreateSceneData(engine::Node* parent) {
    auto* bg = parent->AddComponent<BGWebCam>();
    const int layer = engine::Layers::NameToLayer(LAYER);

    // Far below the stage, out of reach of the 3D cameras' far planes.
    const engine::Vec3 place{0.0f, -10000.0f, 0.0f};
    engine::Node* camNode = engine::Node::Create("BGWebCamCamera", parent);
    camNode->SetLocalPosition(place + engine::Vec3{0.0f, 0.0f, -10.0f});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->depth = PICTURE_CAMERA_DEPTH;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // A negative layer index means the name is unknown; shifting by it would be undefined, so the
    // camera then keeps its default mask. Layer 8, for example, gives the mask 256, and the camera
    // draws nothing but the plane's layer.
    if (layer >= 0) cam->cullingMask = 1 << layer;
    auto* scaler = camNode->AddComponent<CameraScaler>();
    scaler->m_camera = engine::Ref<engine::Camera>(cam);

    engine::Node* plane = engine::Node::Create("BGWebCamPlane", parent);
    plane->SetLocalPosition(place);
    if (layer >= 0) plane->SetLayer(layer);
    auto* r = plane->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Primitives::Quad(1.0f, 1.0f);
    r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    auto* control = plane->AddComponent<BGWebCamControl>();
    control->m_cam = engine::Ref<engine::Camera>(cam);
    control->m_camscaler = engine::Ref<CameraScaler>(scaler);

    bg->m_camtexobj = engine::Ref<engine::Node>(plane);
    bg->m_cam = engine::Ref<engine::Camera>(cam);
    plane->SetActive(false);
    camNode->SetActive(false);
    return bg;
}

void BGWebCam::Awake() { V = this; }

BGWebCam::~BGWebCam() {
    // The test keeps a late destruction from clearing a newer instance's pointer.
    if (V == this) V = nullptr;
}

void BGWebCam::Show(bool b) {
    if (engine::Node* plane = m_camtexobj.get()) plane->SetActive(b);
    if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(b);
}

BGWebCamControl* BGWebCam::control() const {
    engine::Node* plane = m_camtexobj.get();
    return plane ? plane->GetComponent<BGWebCamControl>() : nullptr;
}

// The index is merely stored; the device is opened in the control's S_0003, so a change during a
// running picture shows after the next Show(false) and Show(true).
void BGWebCam::SetDevId(int i) {
    if (BGWebCamControl* c = control()) c->SetDevId(i);
}

int BGWebCam::NumDev() const { return BGWebCamControl::NumDev(); }

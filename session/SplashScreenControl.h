#pragma once
// The splash cover: a camera drawn above every other camera (the fade overlays included) with
// the build version on a canvas of its own, kept across scene loads. It switches its camera on
// or off on request and calls the request's callback when done.
//
//   if (auto* s = SplashScreenControl::V) { s->m_bOnOff = false; s->m_reqcb = [] {}; }
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Text.h"

class SplashScreenControl : public engine::Component {
public:
    static inline SplashScreenControl* V = nullptr;
    // Above the fades (40 and below) and the screens' cameras.
    static constexpr float CAMERA_DEPTH = 100.0f;

    enum class St { S_START, S_SINGLETON, S_SET_TEXT, S_SET_CAM2, S_SET_CAM1, S_WAIT_REQ, S_CHECK_ONOFF,
                    S_SET_CAM, S_OFF_CAM, S_CB, S_END };

    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Text> m_tm;
    // The request: true switches the camera on, false off; writing m_reqcb makes the request.
    bool m_bOnOff = true;
    std::function<void()> m_reqcb;

    // The cover's nodes as scene data lays them out: a top-level "SplashScreen" holding the
    // camera and a canvas drawn by it with the version text.
    static SplashScreenControl* CreateSceneData();

    St state() const { return m_state; }
    std::string stateName() const;

    void Update() override;
    void OnDestroy() override;

private:
    void SetCanvasActive(bool on);
    St m_state = St::S_START;
    void Go(St next) { m_state = next; }
    void CameraOn();
    void Step();
};

#pragma once
// The machine the splash cover and its dormant twin share: a camera drawn above every other
// camera with the build version on a canvas of its own, kept across scene loads. It writes the
// version, switches its camera on, then serves requests: m_bOnOff says on or off, writing
// m_reqcb makes the request, and the callback is called once the camera is switched. One state
// per frame; a member decides what its singleton step does, whether its start moves on at once
// and which state follows the first switch-on (SplashScreenControl, SplashControl).
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

class SplashCover : public engine::Component {
public:
    // Above the fades (40 and below) and the screens' cameras.
    static constexpr float CAMERA_DEPTH = 100.0f;

    // S_WAIT_BOOT and S_GOTO_BOOT are the twin's own.
    enum class St {
        S_START,
        S_SINGLETON,
        S_SET_TEXT,
        S_SET_CAM2,
        S_WAIT_BOOT,
        S_GOTO_BOOT,
        S_SET_CAM1,
        S_WAIT_REQ,
        S_CHECK_ONOFF,
        S_SET_CAM,
        S_OFF_CAM,
        S_CB,
        S_END
    };

    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Text> m_tm;
    // The request: true switches the camera on, false off; writing m_reqcb makes the request.
    bool m_bOnOff = true;
    std::function<void()> m_reqcb;

    St state() const { return m_state; }
    std::string stateName() const;

    void Update() override;

protected:
    // The nodes of a cover as scene data lays them out: a top-level node of that name holding
    // the camera and a canvas drawn by it with the maker's logo and the version text; the node
    // stays inactive until the member's component is on it.
    struct SceneNodes {
        engine::Node* root = nullptr;
        engine::Camera* cam = nullptr;
        engine::Text* text = nullptr;
    };
    static SceneNodes BuildSceneNodes(const std::string& rootName);
    template <class Member>
    static Member* AddTo(const SceneNodes& n) {
        auto* self = n.root->AddComponent<Member>();
        self->m_cam = engine::Ref<engine::Camera>(n.cam);
        self->m_tm = engine::Ref<engine::Text>(n.text);
        n.root->SetActive(true);
        return self;
    }

    // What S_SINGLETON does besides keeping the node across scene loads.
    virtual void OnSingleton() = 0;
    // Whether S_START hands over within its own frame.
    virtual bool StartsAtOnce() const { return false; }
    // The state after the first switch-on.
    virtual St AfterFirstCameraOn() const { return St::S_SET_CAM1; }
    // A state of the member's own (one that the shared chain does not run).
    virtual void StepOwn(St) {}

    void Go(St next) { m_state = next; }

private:
    St m_state = St::S_START;
    void CameraOn();
    void ShowCanvas(bool b);
    void Step();
};

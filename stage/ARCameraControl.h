#pragma once
// Turning and zooming the event hamster over the device camera's picture: while camera_done is
// set, a one-finger drag turns the target about the vertical axis (and tilts it in the camera
// view) and a pinch changes the event camera's focal length within the event's limits.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "framework/StateStepper.h"

class ARCameraControl : public engine::Component, public StateStepper<ARCameraControl> {
public:
    using StateOwner = ARCameraControl;

    static constexpr float KA = 0.1f;
    static constexpr float TH_START = 50.0f;
    static constexpr float TH_MOVE = 5.0f;
    // Focal-length steps on a scale of 50: a factor of 0.96 or 1.04 per frame.
    static constexpr float ZOOM_STEP = 2.0f;
    static constexpr float ZOOM_SCALE = 50.0f;

    static inline ARCameraControl* V = nullptr;

    bool camera_done = false;
    engine::Ref<engine::Node> target_animal;
    bool is_first = true;
    std::function<void()> zoom_func;
    std::optional<engine::Vec3> m_vp1;
    engine::Vec3 m_p1{0.0f};
    std::optional<engine::Vec3> m_vp2;
    float m_pd1 = -1.0f;
    engine::Vec3 touch{0.0f};

    ~ARCameraControl() override;
    void Start() override;
    void Update() override;

    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &ARCameraControl::S_END; }
    const char* StateName() const { return m_curfunc.name; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_FIRSTTICK(bool bFirst);
    void S_DONE(bool bFirst);
    void S_UPDATE1(bool bFirst);
    void S_UPDATE2(bool bFirst);
    void S_WAIT_STARTTOUCH(bool bFirst);
    void S_STARTTOUCH(bool bFirst);
    void S_BACKTO_FIRSTTICK(bool bFirst);
    void S_TICK2(bool bFirst);
    void S_UPDATETOUCH(bool bFirst);
    void S_CHECKMOVE(bool bFirst);
    void S_CAMMOVE(bool bFirst);
    void S_CAMMOVE2(bool bFirst);
    void S_SAVEPOS(bool bFirst);
    void S_TICK3(bool bFirst);
    void S_UPDATETOUCH1(bool bFirst);
    void S_CHECKMOVE1(bool bFirst);
    void S_END(bool bFirst);

private:
    void ReadTouch();
    void ApplyMove(const engine::Vec3& move);
    void ZoomStep();
    static bool IsFamily();
    static bool IsArScene();
};

#pragma once
// The finger pointer of the touch scene: on request an image, drawn by its own orthographic
// finger camera, follows the one finger on the screen, and a fresh stroke detector counts the
// strokes; the opposite request turns it all off. The home message line reads m_count for its
// stroke-count conditions, and the touch scene ends at ten strokes.
//
//   FureaiFingerControl::V->m_req_enable_or_disable = true;
//   FureaiFingerControl::V->m_reqcb = [] {};
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "framework/StateStepper.h"

namespace engine {
class Camera;
}
class FureaiDetectControl;

class FureaiFingerControl : public engine::Component, public StateStepper<FureaiFingerControl> {
public:
    using StateOwner = FureaiFingerControl;
    using State = StateStepper<FureaiFingerControl>::State;

    // Error lines of a request that finds the pointer already on, or already off.
    static constexpr const char* ENABLE_WHILE_ON = "{78C4E121-B2D2-4EC6-A84C-C4AEDBAF2D1D}";
    static constexpr const char* DISABLE_WHILE_OFF = "{2917681E-378F-4740-830A-BD44BDD04049}";
    // The home screen's header, which the pointer never enters.
    static constexpr const char* HEADER_NODE = "Image_HomeTop";

    // The live instance, set when the machine initialises and cleared when it is destroyed.
    static inline FureaiFingerControl* V = nullptr;

    FureaiFingerControl();
    ~FureaiFingerControl() override;
    void Start() override;
    void Update() override;

    // Requests with an empty callback.
    void ReqEnable();
    void ReqDisable();

    // Strokes of the current detector; 0 while the pointer is off.
    int m_count() const;

    // Scene set-up.
    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Node> m_pointer;
    float m_pointer_height = 0.0f;

    bool m_bpos = false;
    engine::Vec3 m_pos{0.0f};
    std::function<void()> m_reqcb;
    bool m_req_enable_or_disable = false;
    std::unique_ptr<FureaiDetectControl> m_fdc;

    // The highest m_pos.y: below the header, the banner strip and the safe-area top.
    static float PointerTopLimit();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQCB(bool bFirst);
    void S_SET_CAMERA_VAL(bool bFirst);
    void S_ENABLE_FINGER(bool bFirst);
    void S_ENABLE_CAMERA(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_CRETATE_DETECTOR(bool bFirst);
    void S_CHECK_REQ(bool bFirst);
    void S_POINTER_UPDATE(bool bFirst);
    void S_TICK(bool bFirst);
    void S_IS_VALID_REQ(bool bFirst);
    void S_UNEXPECTED(bool bFirst);
    void S_DISABLE_CAMERA(bool bFirst);
    void S_DISABLE_FINGER(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_BACKTO_REQCB(bool bFirst);
    void S_UNEXPECTED1(bool bFirst);
    void S_END(bool bFirst);

private:
    void InvokeReqcb();
    void PointerUpdate();
};

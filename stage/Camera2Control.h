#pragma once
// The in-game camera: drives the stage's main camera (G::main_cam) while the home screen is
// shown. Three views, switched by the home screen's view button: a free camera the player drags
// to pan, tilt and swing around the cage; a fixed top view into the nest with the house roof
// hidden; and a hamster camera that follows the hamster. Zoom changes the focal length.
//
// One pass of the machine runs every frame from S_CHECKENABLE1 on until a waiting point; the
// view asked for (m_mode) is applied, and saved, at the next pass on the home screen.
//
//   Camera2Control::V->NextMode();   // FREECAM -> NESTCAM -> HAMCAM -> FREECAM
//   Camera2Control::V->Zoom(1);      // one frame of zooming in
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "model/Camera2Mode.h"
#include "model/StagedStateStepper.h"
#include "util/EnumInfo.h"

namespace engine {
class Camera;
}

class Camera2Control : public engine::Component, public StagedStateStepper<Camera2Control> {
public:
    using StateOwner = Camera2Control;
    using State = StagedStateStepper<Camera2Control>::State;
    using MODE = Camera2Mode;

#define CAMERA2CONTROL_CAMMOVEMODE_VALUES(X) X(MOVE, 0) X(ROTATE, 1)
    // How a free-camera drag acts: pan sideways, or swing around the end of the pan range.
    ENUM_CLASS(CAMMOVEMODE, CAMERA2CONTROL_CAMMOVEMODE_VALUES);

    // The live instance, set when the machine initialises and cleared when it is destroyed.
    static inline Camera2Control* V = nullptr;

    static constexpr float KA = 0.1f;  // degrees of rotation per screen pixel of drag
    static constexpr float KH = 0.01f; // world units of sideways movement per screen pixel
    static constexpr float hamcam_distance = 9.0f;
    static inline const engine::Vec3 INIFOCUS{0.0f, 1.5f, 0.0f};
    static inline const engine::Vec3 NCAM_pos{3.921f, 13.64f, -0.34f};
    static inline const engine::Vec3 NCAM_rot{78.77f, 180.0f, 0.0f};
    static constexpr float NCAM_focal = 80.0f;
    static constexpr float TH_START = 50.0f; // reference-screen pixels before a drag starts
    static constexpr float TH_MOVE = 5.0f;   // reference-screen pixels before each further step
    // The tutorial keeps the hamster off the picture's centre by this much.
    static constexpr float kTutorialSideOffset = 4.2f;

    ~Camera2Control() override;
    void Start() override;
    void Update() override;

    // Takes the saved view and puts the camera on its start pose; the next pass counts as a change.
    void init_cam();
    // The next view in declared order, skipping NONE.
    void NextMode();
    void SetHamCam() { m_mode = MODE::HAMCAM; }
    // One frame of zoom: 1 in (longer focal length), 2 out, any other value nothing.
    void Zoom(int i);
    // Focal length f becomes f + f / 50 * d, within the current view's limits.
    void focal_add(float d);
    // Puts the camera of the current view back on its home pose and play focal length.
    void resetcam();

    MODE m_mode = MODE::FREECAM;
    MODE m_smode = MODE::FREECAM;
    bool m_mchg = false;
    CAMMOVEMODE m_cmm = CAMMOVEMODE::MOVE;
    // Set by the tutorial to stop its sideways following; never cleared.
    bool m_isstop = false;
    // The focal lengths the two views apply, from one default.
    static constexpr float kDefaultFocal = 0.0f;
    static inline float s_freecam_focal = kDefaultFocal;
    static inline float s_hamcam_focal = kDefaultFocal;
    static void ResetStatics() { s_freecam_focal = s_hamcam_focal = kDefaultFocal; }

    // The camera record: only its presence is read.
    std::optional<engine::Vec3> m_spos;
    engine::Vec3 m_sangs{0.0f};
    float m_sfocal = 0.0f;

    // Touch tracking of a drag.
    std::optional<engine::Vec3> m_vp1, m_vp2;
    engine::Vec3 m_p1{0.0f};
    float m_pd1 = -1.0f;
    engine::Vec3 touch{0.0f};

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECKENABLE1(bool bFirst);
    void S_CHECK_ENABLE(bool bFirst);
    void S_CHECKENABLE(bool bFirst);
    void S_CHECKMODE(bool bFirst);
    void S_NESTMODE(bool bFirst);
    void S_SETHAMCAM(bool bFirst);
    void S_HAMCAM_HIDE_ROOF(bool bFirst);
    void S_SAVEMODE(bool bFirst);
    void S_UPDATE_FREECAM(bool bFirst);
    void S_SAVEMODE1(bool bFirst);
    void S_UPDATE_HAMCAM(bool bFirst);
    void S_HAMCAM(bool bFirst);
    void S_UPDATE_HAMCAM2(bool bFirst);
    void S_MOVECAM(bool bFirst);
    void S_WAIT_STARTTOUCH(bool bFirst);
    void S_STARTTOUCH(bool bFirst);
    void S_UPDATETOUCH(bool bFirst);
    void S_CHECKMOVE(bool bFirst);
    void S_UPDATETOUCH1(bool bFirst);
    void S_CHECKMOVE1(bool bFirst);
    void S_CAMMOVE(bool bFirst);
    void S_CAMCLAMP(bool bFirst);
    void S_CAMCLAMP1(bool bFirst);
    void S_CAMCLAMP2(bool bFirst);
    void S_BACKTO_TOUCH(bool bFirst);
    void S_BACKTO_FIRSTTICK(bool bFirst);
    void S_FIRSTTICK(bool bFirst);

private:
    void EndPass() { GoNow(ST(S_BACKTO_FIRSTTICK)); }

    // m_mchg, m_smode and the saved view from m_mode.
    void RecordView();
    // On a change: reset, take back the view's own focal length, save, roof; else remember it.
    void ApplyViewChange(float& viewFocal);
    void savecam();
    void ham_follow();
    void cam_move(const engine::Vec3& d);
    void cam_move3(const engine::Vec3& d);
    void cam_move4(const engine::Vec3& d);
    // A step of the current drag once the finger has gone past the threshold.
    void UpdateTouch(float threshold, const State& step);

    CAMMOVEMODE m_stepmode = CAMMOVEMODE::MOVE;
    // The finger that went down on a UI element, until it lifts.
    std::optional<int> m_uiFinger;
};

ENUM_INFO(Camera2Control::CAMMOVEMODE, CAMERA2CONTROL_CAMMOVEMODE_VALUES)

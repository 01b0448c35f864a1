/*
 * Moves the main camera in its three views: free, nest and hamster. Each pass checks that control
 * is allowed, records the view, applies a view change once, and then handles a one-finger drag. A
 * drag loops through measuring, moving, clamping and taking a new base point until the finger
 * lifts. The free view alternates between sliding sideways and swinging at the side limits, with
 * m_cmm carrying the choice from one step to the next. Public operations such as NextMode and Zoom
 * act between passes; a mode change takes effect when RecordView compares m_mode with m_smode.
 */
#include "stage/Camera2Control.h"

#include <algorithm>
#include <cmath>

#include "data/SettingIni.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "framework/ScreenDef.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/Cage3CreateControl.h"
#include "stage/PinchInOutControl.h"
#include "stage/RotateAroundUtil.h"
#include "util/InputTouchUtil.h"

namespace {

// The drag's rotation steps stay within these angles, in degrees.
constexpr float kTiltStepLimit = 20.0f;
constexpr float kSwingStepLimit = 15.0f;
// The tilt axis height of the free camera, and the hamster camera's pivot above the hamster.
constexpr float kTiltAxisHeight = 1.5f;
constexpr float kHamPivotHeight = 1.0f;

engine::Camera* Cam() { return G::main_cam.get(); }
engine::Node* CamNode() { return Cam() ? Cam()->node() : nullptr; }

// Turns the node's +z axis towards the point, keeping world up.
void LookAt(engine::Node* n, const engine::Vec3& target) {
    const engine::Vec3 dir = target - n->position();
    // A camera sitting on the target has no direction to turn to, and normalizing a zero vector
    // would spoil the rotation.
    if (glm::length(dir) < 1e-6f) return;
    n->SetRotation(glm::quatLookAtLH(glm::normalize(dir), engine::Vec3(0.0f, 1.0f, 0.0f)));
}

// An Euler angle read back in [0, 360) as -180..180.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// A pitch read as 350 becomes -10, so it can be clamped between a negative and a positive limit.
float Pitch(engine::Node* n) { return Signed(n->eulerAngles().x); }

void SetEuler(engine::Node* n, const engine::Vec3& e) { n->SetRotation(engine::EulerToQuat(e)); }

engine::Vec3 HamsterPos() { return G::target_animal_allctr_pos(); }

}  // namespace

Camera2Control::~Camera2Control() {
    if (V == this) V = nullptr;
}

void Camera2Control::Start() { m_nextfunc = ST(S_START); }

void Camera2Control::Update() { Step(); }

// ---- Operations for others ----

void Camera2Control::init_cam() {
    m_mode = SettingsSaves::CAMERA_MODE();
    // No real view equals NONE, so the next recorded view counts as a change and gets its full
    // setup.
    m_smode = MODE::NONE;
    engine::Node* n = CamNode();
    if (!n) return;
    n->SetPosition(SettingIni::camera_play_pos());
    SetEuler(n, SettingIni::camera_play_rot());
    Cam()->SetFocalLength(SettingIni::camera_play_fov());
    LookAt(n, INIFOCUS);
}

void Camera2Control::NextMode() {
    switch (m_mode) {
    case MODE::FREECAM: m_mode = MODE::NESTCAM; break;
    case MODE::NESTCAM: m_mode = MODE::HAMCAM; break;
    // Covers the step from HAMCAM back to FREECAM and also brings an unset mode to a valid one.
    default: m_mode = MODE::FREECAM; break;
    }
}

// Value 1 zooms in by lengthening the focal length, 2 zooms out, and others are ignored. The nest
// view has a fixed focal length, so it refuses zooming. While the pinch control reports a pinch
// through m_bInOrOut the step is doubled.
void Camera2Control::Zoom(int i) {
    if (m_mode == MODE::NESTCAM) return;
    float d = 0.0f;
    if (i == 1) d = 1.0f;
    else if (i == 2) d = -1.0f;
    else return;
    if (PinchInOutControl::V && PinchInOutControl::V->m_bInOrOut) d *= 2.0f;
    focal_add(d);
}

void Camera2Control::focal_add(float d) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    float f = cam->focalLength();
    // The step is two percent of the current focal length per unit of d, so zooming feels even
    // over the range: from 50, d = 1 gives 51 and d = -2 gives 48.
    f += f / 50.0f * d;
    // The hamster view has its own lower limit; both views share the upper one.
    if (m_mode == MODE::HAMCAM)
        f = std::clamp(f, SettingIni::camera_limit_hamminfov(), SettingIni::camera_limit_maxfov());
    else if (m_mode == MODE::FREECAM)
        f = std::clamp(f, SettingIni::camera_limit_minfov(), SettingIni::camera_limit_maxfov());
    cam->SetFocalLength(f);
}

void Camera2Control::resetcam() {
    engine::Node* n = CamNode();
    if (!n) return;
    if (m_mode == MODE::HAMCAM) n->SetPosition(SettingIni::camera_play_hampos());
    else if (m_mode == MODE::FREECAM) n->SetPosition(SettingIni::camera_play_pos());
    SetEuler(n, SettingIni::camera_play_rot());
    Cam()->SetFocalLength(SettingIni::camera_play_fov());
    // Runs last, as it replaces the rotation set above with one facing INIFOCUS. The order of
    // position before LookAt matters too, since the direction is taken from the new place.
    LookAt(n, INIFOCUS);
}

// ---- Helpers of the pass ----

void Camera2Control::RecordView() {
    // Compared before m_smode is overwritten. The flag therefore holds for a single pass after a
    // change, and the next pass with the same mode clears it.
    m_mchg = m_mode != m_smode;
    m_smode = m_mode;
    SettingsSaves::set_CAMERA_MODE(m_mode);
}

// Keeps a focal length per view in the caller's variable. While the view stays the same, the live
// value is noted on each pass; on a change the camera is reset and the noted value put back. Zero
// means nothing was noted yet, so the default from resetcam stands.
void Camera2Control::ApplyViewChange(float& viewFocal) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    if (!m_mchg) {
        viewFocal = cam->focalLength();
        return;
    }
    resetcam();
    if (viewFocal != 0.0f) cam->SetFocalLength(viewFocal);
    if (!m_spos) savecam();
    PlayerPrefsUtil::Save();
    // Undoes the hiding done when the nest view was entered.
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_roof(true);
}

void Camera2Control::savecam() {
    engine::Node* n = CamNode();
    if (!n) return;
    m_spos = n->position();
    m_sangs = n->eulerAngles();
    m_sfocal = Cam()->focalLength();
}

// Puts the camera level with the hamster in x and a pitch-dependent distance away in z; the height
// is left to the tilt. With a distance of 10 and a pitch of 60 degrees, the z offset is 5.
void Camera2Control::ham_follow() {
    engine::Node* n = CamNode();
    if (!n) return;
    const engine::Vec3 ham = HamsterPos();
    engine::Vec3 p = n->position();
    p.x = ham.x;
    p.z = ham.z + hamcam_distance * std::cos(glm::radians(Pitch(n)));
    n->SetPosition(p);
}

// The arc tangent is in radians and added to the degrees as it stands: the feel players know.
void Camera2Control::cam_move(const engine::Vec3& d) {
    engine::Node* n = CamNode();
    if (!n) return;
    if (d.y != 0.0f) {
        const engine::Vec3 p = n->position();
        // The angle adds the drag to the camera's present elevation about the axis, then limits
        // the sum to 20 degrees. At height 1.5 the elevation part is zero and the drag alone
        // counts.
        const float a = std::clamp(std::atan2(p.y - kTiltAxisHeight, p.z) + KA * d.y, -kTiltStepLimit, kTiltStepLimit);
        RotateAroundUtil::RotateAround(n, engine::Vec3(p.x, kTiltAxisHeight, 0.0f), engine::Vec3(1.0f, 0.0f, 0.0f), a);
    }
    // The position is read again because the rotation above has moved the camera.
    if (d.x != 0.0f) n->SetPosition(n->position() + engine::Vec3(KH * d.x, 0.0f, 0.0f));
}

// Swings the camera about an upright axis at a side limit once sliding is exhausted. The axis lies
// on the camera's own side: at leftPos for x of zero or more, mirrored to -leftPos otherwise.
void Camera2Control::cam_move3(const engine::Vec3& d) {
    engine::Node* n = CamNode();
    if (!n || d.x == 0.0f) return;
    const engine::Vec3 p = n->position();
    const float yaw = n->eulerAngles().y;
    const float leftRot = SettingIni::camera_limit_leftrot();
    const float rightRot = SettingIni::camera_limit_rightrot();
    float b = std::atan2(p.x, p.z) + KA * d.x;
    // The step is cut so that the yaw ends at the limit. With a left limit of 200 and a yaw of
    // 195, a step of 8 becomes 5. The limit of 15 degrees per step is applied after this.
    if (b + yaw >= leftRot) b = leftRot - yaw;
    if (b + yaw <= rightRot) b = rightRot - yaw;
    const float leftPos = SettingIni::camera_limit_leftpos();
    const engine::Vec3 axis(p.x >= 0.0f ? leftPos : -leftPos, kTiltAxisHeight, 0.0f);
    RotateAroundUtil::RotateAround(n, axis, engine::Vec3(0.0f, 1.0f, 0.0f), std::clamp(b, -kSwingStepLimit, kSwingStepLimit));
}

// Like cam_move, but the tilt turns about a point above the hamster. The elevation in the angle is
// still measured from the fixed axis height. S_CAMMOVE calls ham_follow afterwards, which sets x
// and z again.
void Camera2Control::cam_move4(const engine::Vec3& d) {
    engine::Node* n = CamNode();
    if (!n) return;
    if (d.y != 0.0f) {
        const engine::Vec3 p = n->position();
        const engine::Vec3 ham = HamsterPos();
        const float a = std::clamp(std::atan2(p.y - kTiltAxisHeight, p.z) + KA * d.y, -kTiltStepLimit, kTiltStepLimit);
        RotateAroundUtil::RotateAround(n, engine::Vec3(ham.x, ham.y + kHamPivotHeight, ham.z), engine::Vec3(1.0f, 0.0f, 0.0f), a);
    }
    if (d.x != 0.0f) n->SetPosition(n->position() + engine::Vec3(KH * d.x, 0.0f, 0.0f));
}

// ---- The machine ----

void Camera2Control::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void Camera2Control::S_INIT(bool) {
    V = this;
    GoNextFrame(ST(S_CHECKENABLE1));
}

void Camera2Control::S_CHECKENABLE1(bool) {
    // Under the special menu the hamster view skips the touch and home tests, so the camera keeps
    // following. S_UPDATE_HAMCAM2 ends such a pass before touches are read.
    if (UIUtil::IsSpecial() && m_mode == MODE::HAMCAM) GoNow(ST(S_SAVEMODE1));
    else GoNow(ST(S_CHECK_ENABLE));
}

void Camera2Control::S_CHECK_ENABLE(bool) {
    if (!G::touch_control_onoff) return EndPass();
    GoNow(ST(S_CHECKENABLE));
}

// The debug menus open as screens of their own, so the home test covers them too.
void Camera2Control::S_CHECKENABLE(bool) {
    if (!UIUtil::IsHome()) return EndPass();
    GoNow(ST(S_CHECKMODE));
}

void Camera2Control::S_CHECKMODE(bool) {
    switch (m_mode) {
    case MODE::NESTCAM: return GoNow(ST(S_NESTMODE));
    case MODE::FREECAM: return GoNow(ST(S_SAVEMODE));
    case MODE::HAMCAM: return GoNow(ST(S_SAVEMODE1));
    default: return EndPass();
    }
}

void Camera2Control::S_NESTMODE(bool) {
    RecordView();
    GoNow(ST(S_SETHAMCAM));
}

void Camera2Control::S_SETHAMCAM(bool bFirst) {
    if (bFirst) {
        if (engine::Node* n = CamNode()) {
            // Position and rotation are set on every pass through the nest view, which holds the
            // camera there. The focal length and the saving of preferences are needed on the
            // change alone.
            n->SetPosition(NCAM_pos);
            SetEuler(n, NCAM_rot);
            if (m_mchg) {
                Cam()->SetFocalLength(NCAM_focal);
                PlayerPrefsUtil::Save();
            }
        }
    }
    GoNextFrame(ST(S_HAMCAM_HIDE_ROOF));
}

void Camera2Control::S_HAMCAM_HIDE_ROOF(bool) {
    // The roof would block the view into the nest. It comes back in ApplyViewChange when another
    // view is entered.
    if (m_mchg && Cage3CreateControl::V) Cage3CreateControl::V->show_roof(false);
    EndPass();
}

void Camera2Control::S_SAVEMODE(bool) {
    RecordView();
    GoNow(ST(S_UPDATE_FREECAM));
}

void Camera2Control::S_UPDATE_FREECAM(bool) {
    ApplyViewChange(s_freecam_focal);
    GoNow(ST(S_WAIT_STARTTOUCH));
}

void Camera2Control::S_SAVEMODE1(bool) {
    RecordView();
    GoNow(ST(S_UPDATE_HAMCAM));
}

void Camera2Control::S_UPDATE_HAMCAM(bool) {
    ApplyViewChange(s_hamcam_focal);
    GoNow(ST(S_HAMCAM));
}

void Camera2Control::S_HAMCAM(bool) { GoNow(ST(S_MOVECAM)); }

void Camera2Control::S_MOVECAM(bool) {
    if (G::play_mode() == PlayMode::TUTORIAL) {
        engine::Node* n = CamNode();
        // In the tutorial the camera follows sideways alone, at a fixed offset, and m_isstop can
        // hold it still. Depth and height stay as they are.
        if (n && !m_isstop) {
            engine::Vec3 p = n->position();
            p.x = HamsterPos().x + kTutorialSideOffset;
            n->SetPosition(p);
        }
    } else {
        ham_follow();
    }
    GoNow(ST(S_UPDATE_HAMCAM2));
}

void Camera2Control::S_UPDATE_HAMCAM2(bool) {
    // Under the special menu the hamster camera only follows.
    if (UIUtil::IsSpecial()) return EndPass();
    GoNow(ST(S_WAIT_STARTTOUCH));
}

// A finger that went down on a UI element stays the UI's until it lifts, even once it slides off.
void Camera2Control::S_WAIT_STARTTOUCH(bool) {
    if (G::play_mode() != PlayMode::PLAY) return EndPass();
    m_vp1 = InputTouchUtil::GetTouchPosition();
    const engine::Input& in = engine::Input::Get();
    const std::optional<int> finger = in.touchCount() == 1 ? std::optional<int>(in.GetTouch(0).fingerId) : std::nullopt;
    // Lifting the finger or adding a second one ends the UI's claim.
    if (!finger) m_uiFinger.reset();
    if (!m_vp1) return EndPass();
    // Two cases end here: the finger belongs to the UI, or there is no single finger, when both
    // values are empty and compare equal.
    if (m_uiFinger == finger) return EndPass();
    if (UIUtil::IsUGUIHit(*m_vp1)) {
        m_uiFinger = finger;
        return EndPass();
    }
    GoNow(ST(S_STARTTOUCH));
}

void Camera2Control::S_STARTTOUCH(bool) {
    m_p1 = *m_vp1;
    GoNextFrame(ST(S_UPDATETOUCH));
}

// One measuring step of a drag. A lifted finger ends the pass. Below the threshold no state change
// is asked for, so the state runs again with the same m_vp1, and a slow drag adds up until it is
// long enough. The hamster view keeps following meanwhile. The threshold is given in
// reference-screen units and converted to the real screen.
void Camera2Control::UpdateTouch(float threshold, const State& step) {
    if (m_mode == MODE::HAMCAM) ham_follow();
    m_vp2 = InputTouchUtil::GetTouchPosition();
    m_pd1 = (m_vp1 && m_vp2) ? glm::length(*m_vp2 - *m_vp1) : -1.0f;
    if (!m_vp2) return EndPass();
    if (m_pd1 > ScreenDef::GetRowLengthFromRefSc(threshold)) GoNow(step);
}

// Starting a drag and continuing it have separate thresholds; S_UPDATETOUCH1 serves the steps
// after the first.
void Camera2Control::S_UPDATETOUCH(bool) { UpdateTouch(TH_START, ST(S_CHECKMOVE)); }

void Camera2Control::S_CHECKMOVE(bool) { GoNow(ST(S_CAMMOVE)); }

void Camera2Control::S_UPDATETOUCH1(bool) { UpdateTouch(TH_MOVE, ST(S_CHECKMOVE1)); }

void Camera2Control::S_CHECKMOVE1(bool) { GoNow(ST(S_CAMMOVE)); }

void Camera2Control::S_CAMMOVE(bool) {
    touch = *m_vp2 - *m_vp1;
    if (m_mode == MODE::HAMCAM) {
        cam_move4(touch);
        // The tilt and the sideways drag have shifted the camera, so it is brought back over the
        // hamster's x and to its distance before the clamp.
        ham_follow();
        savecam();
        return GoNow(ST(S_CAMCLAMP2));
    }
    // The mode is fixed for this step, so that the move and the clamp that follows belong
    // together. The clamp may set m_cmm for the next step.
    m_stepmode = m_cmm;
    if (m_stepmode == CAMMOVEMODE::MOVE) cam_move(touch);
    else cam_move3(touch);
    savecam();
    if (m_stepmode == CAMMOVEMODE::MOVE) GoNow(ST(S_CAMCLAMP));
    else GoNow(ST(S_CAMCLAMP1));
}

void Camera2Control::S_CAMCLAMP(bool) {
    if (engine::Node* n = CamNode()) {
        const float under = SettingIni::camera_limit_underrot();
        const float top = SettingIni::camera_limit_toprot();
        const float p = std::clamp(Pitch(n), under, top);
        engine::Vec3 pos = n->position();
        // At either end of the pitch range, height and depth are set to the stored limit position,
        // since clamping the angle alone would leave the camera where the rotation carried it.
        if (p <= under) {
            const engine::Vec3 lim = SettingIni::camera_limit_limitpos_under();
            pos.y = lim.y;
            pos.z = lim.z;
        }
        if (p >= top) {
            const engine::Vec3 lim = SettingIni::camera_limit_limitpos_top();
            pos.y = lim.y;
            pos.z = lim.z;
        }
        engine::Vec3 e = n->eulerAngles();
        e.x = p;
        SetEuler(n, e);
        const float right = SettingIni::camera_limit_rightpos();
        const float left = SettingIni::camera_limit_leftpos();
        // std::clamp needs its bounds in ascending order, which min and max provide whichever
        // setting is larger.
        pos.x = std::clamp(pos.x, std::min(right, left), std::max(right, left));
        n->SetPosition(pos);
        // Reaching a side limit hands the next step over to swinging. With limits of -3 and 3, an
        // x clamped to 3 switches to ROTATE.
        if (pos.x <= right || pos.x >= left) m_cmm = CAMMOVEMODE::ROTATE;
    }
    GoNow(ST(S_BACKTO_TOUCH));
}

void Camera2Control::S_CAMCLAMP1(bool) {
    if (engine::Node* n = CamNode()) {
        engine::Vec3 e = n->eulerAngles();
        e.y = std::clamp(e.y, SettingIni::camera_limit_rightrot(), SettingIni::camera_limit_leftrot());
        const float x = n->position().x;
        // Strictly between the side limits the swing is over: the camera faces straight down the
        // negative z axis again, and the next step slides. The comparison is strict, so a camera
        // resting exactly on a limit goes on swinging.
        if (SettingIni::camera_limit_rightpos() < x && x < SettingIni::camera_limit_leftpos()) {
            e.y = 180.0f;
            m_cmm = CAMMOVEMODE::MOVE;
        }
        SetEuler(n, e);
    }
    GoNow(ST(S_BACKTO_TOUCH));
}

void Camera2Control::S_CAMCLAMP2(bool) {
    if (engine::Node* n = CamNode()) {
        const float under = SettingIni::camera_limit_underrot();
        const float top = SettingIni::camera_limit_toprot();
        const float p = std::clamp(Pitch(n), under, top);
        engine::Vec3 pos = n->position();
        const bool atUnder = p <= under, atTop = p >= top;
        if (atUnder) pos.y = SettingIni::camera_ham_underlimit();
        if (atTop) pos.y = SettingIni::camera_ham_toplimit();
        // The clamped pitch changes the cosine, so the depth is worked out again with the formula
        // of ham_follow. Between the limits the position stays untouched.
        if (atUnder || atTop) pos.z = HamsterPos().z + hamcam_distance * std::cos(glm::radians(p));
        n->SetPosition(pos);
        engine::Vec3 e = n->eulerAngles();
        e.x = p;
        SetEuler(n, e);
    }
    GoNow(ST(S_BACKTO_TOUCH));
}

void Camera2Control::S_BACKTO_TOUCH(bool) {
    // The point just handled becomes the new base, so the next step measures new movement alone
    // and does not apply this part twice.
    m_vp1 = m_vp2;
    GoNextFrame(ST(S_UPDATETOUCH1));
}

void Camera2Control::S_BACKTO_FIRSTTICK(bool) { GoNow(ST(S_FIRSTTICK)); }

// A new pass begins with the next frame and re-enters after S_INIT, which needs to run just once.
void Camera2Control::S_FIRSTTICK(bool) { GoNextFrame(ST(S_CHECKENABLE1)); }

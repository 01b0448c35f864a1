/*
 * Turns the shown animal by dragging and zooms the event camera by pinching. While camera_done
 * holds, the states go from waiting for a touch, through a start threshold, into a drag loop that
 * passes each movement to ApplyMove; lifting the finger leads back to S_FIRSTTICK. Zoom runs
 * beside the states, through zoom_func after each step.
 */
#include "stage/ARCameraControl.h"

#include <algorithm>

#include "behaviour/AnimalEventControl.h"
#include "engine/Camera.h"
#include "framework/ScreenDef.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "screens/UIAlbumControl.h"
#include "stage/PinchInOutControl.h"
#include "util/InputTouchUtil.h"

ARCameraControl::~ARCameraControl() {
    if (V == this) V = nullptr;
}

void ARCameraControl::Start() { m_nextfunc = ST(S_START); }

void ARCameraControl::Update() {
    if (IsEnd()) return;
    Step();
    if (zoom_func) zoom_func();
}

bool ARCameraControl::IsFamily() { return UIAlbumControl::m_type == LogicUtil::AlbumType::Family; }

bool ARCameraControl::IsArScene() { return AnimalEventControl::V && AnimalEventControl::V->arwork.bArScene; }

void ARCameraControl::ZoomStep() {
    PinchInOutControl* pinch = PinchInOutControl::V;
    if (!pinch || !pinch->m_bInOrOut || !IsArScene()) return;
    engine::Camera* cam = G::event_cam.get();
    if (!cam) return;
    const float d = *pinch->m_bInOrOut ? -ZOOM_STEP : ZOOM_STEP;
    const float f = cam->focalLength();
    const AnimalEventControl& aec = *AnimalEventControl::V;
    // The change is a share of the current focal length, so zooming feels even at both ends: if d
    // is a hundredth of ZOOM_SCALE, 50 becomes 50.5 and 100 becomes 101.
    cam->SetFocalLength(std::clamp(f + f / ZOOM_SCALE * d, aec.eventcam_limitmin, aec.eventcam_limitmax));
}

void ARCameraControl::ReadTouch() {
    m_vp2 = InputTouchUtil::GetTouchPosition();
    // -1 means a touch point is missing; a finger at rest gives 0, which callers still accept as
    // touching.
    m_pd1 = (m_vp1 && m_vp2) ? glm::length(*m_vp2 - *m_vp1) : -1.0f;
}

void ARCameraControl::ApplyMove(const engine::Vec3& move) {
    engine::Node* target = target_animal.get();
    if (!target || IsFamily()) return;
    engine::Vec3 euler = target->localEulerAngles();
    euler.y -= move.x * KA;
    target->SetLocalEulerAngles(euler);
    // The tilt turns about the target's own x axis, so it is applied as a rotation of its own.
    if (move.y != 0.0f && IsArScene()) {
        // The rotation is read again after the yaw was written, so the tilt builds on it.
        // Multiplying on the right keeps the turn in the target's own axes.
        target->SetLocalRotation(target->localRotation() *
                                 glm::angleAxis(glm::radians(-move.y * KA), engine::Vec3{1.0f, 0.0f, 0.0f}));
    }
}

void ARCameraControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void ARCameraControl::S_INIT(bool) {
    V = this;
    GoNextFrame(ST(S_FIRSTTICK));
}

void ARCameraControl::S_FIRSTTICK(bool) { GoNextFrame(ST(S_DONE)); }

// A running drag does not pass through here, so a change of camera_done takes effect after the
// finger lifts.
void ARCameraControl::S_DONE(bool) { GoNow(camera_done ? ST(S_UPDATE1) : ST(S_UPDATE2)); }

void ARCameraControl::S_UPDATE1(bool) {
    // The target is chosen once per camera_done period; S_UPDATE2 sets the flag again for the next
    // one.
    if (is_first) {
        switch (UIAlbumControl::m_type) {
        case LogicUtil::AlbumType::Child: target_animal = G::child_event_animal; break;
        case LogicUtil::AlbumType::Parent: target_animal = G::event_animal; break;
        case LogicUtil::AlbumType::Family: break;
        }
        zoom_func = [this] { ZoomStep(); };
        is_first = false;
    }
    GoNow(ST(S_WAIT_STARTTOUCH));
}

void ARCameraControl::S_UPDATE2(bool) {
    zoom_func = {};
    is_first = true;
    GoNow(ST(S_FIRSTTICK));
}

void ARCameraControl::S_WAIT_STARTTOUCH(bool) {
    m_vp1 = G::play_mode() == PlayMode::PLAY ? InputTouchUtil::GetTouchPosition() : std::nullopt;
    GoNow(m_vp1 ? ST(S_STARTTOUCH) : ST(S_BACKTO_FIRSTTICK));
}

void ARCameraControl::S_STARTTOUCH(bool) {
    m_p1 = *m_vp1;
    // A touch on the interface is dropped, but the next pass tests the finger again, so sliding
    // off it can still start a drag.
    GoNow(UIUtil::IsUGUIHit(m_p1) ? ST(S_BACKTO_FIRSTTICK) : ST(S_TICK2));
}

void ARCameraControl::S_BACKTO_FIRSTTICK(bool) { GoNow(ST(S_FIRSTTICK)); }

void ARCameraControl::S_TICK2(bool) { GoNextFrame(ST(S_UPDATETOUCH)); }

void ARCameraControl::S_UPDATETOUCH(bool) {
    ReadTouch();
    GoNow(m_pd1 >= 0.0f ? ST(S_CHECKMOVE) : ST(S_BACKTO_FIRSTTICK));
}

void ARCameraControl::S_CHECKMOVE(bool) {
    // m_vp1 stays at the start point while waiting, so slow movement adds up: at a threshold of
    // 10, steps of 4 reach 4, 8, then 12 and start the drag with the full 12.
    GoNow(m_pd1 > ScreenDef::GetRowLengthFromRefSc(TH_START) ? ST(S_CAMMOVE) : ST(S_TICK2));
}

void ARCameraControl::S_CAMMOVE(bool) {
    touch = *m_vp2 - m_p1;
    GoNow(ST(S_CAMMOVE2));
}

void ARCameraControl::S_CAMMOVE2(bool) {
    ApplyMove(touch);
    GoNow(ST(S_SAVEPOS));
}

void ARCameraControl::S_SAVEPOS(bool) {
    // Moving the start point makes the next movement count from here; otherwise this one would be
    // applied again.
    m_vp1 = m_vp2;
    m_p1 = *m_vp1;
    GoNow(ST(S_TICK3));
}

void ARCameraControl::S_TICK3(bool) { GoNextFrame(ST(S_UPDATETOUCH1)); }

void ARCameraControl::S_UPDATETOUCH1(bool) {
    ReadTouch();
    GoNow(m_pd1 >= 0.0f ? ST(S_CHECKMOVE1) : ST(S_BACKTO_FIRSTTICK));
}

void ARCameraControl::S_CHECKMOVE1(bool) {
    // Below the threshold the saved point is kept, so small movements add up to a later turn
    // instead of being lost.
    GoNow(m_pd1 > ScreenDef::GetRowLengthFromRefSc(TH_MOVE) ? ST(S_CAMMOVE) : ST(S_TICK3));
}

void ARCameraControl::S_END(bool) {}

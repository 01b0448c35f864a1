/*
 * Finds both cameras once, then alternates between copying the field of view and waiting for the
 * next frame.
 */
#include "stage/CameraStageEffectControl.h"

#include "engine/Camera.h"
#include "engine/Node.h"

void CameraStageEffectControl::Start() { m_nextfunc = ST(S_START); }

void CameraStageEffectControl::Update() { Step(); }

void CameraStageEffectControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void CameraStageEffectControl::S_INIT(bool) {
    m_pobj = node()->parent();
    m_pcam = m_pobj ? m_pobj->GetComponent<engine::Camera>() : nullptr;
    m_cam = node()->GetComponent<engine::Camera>();
    GoNextFrame(ST(S_SYNCFOV));
}

void CameraStageEffectControl::S_SYNCFOV(bool) {
    if (m_cam && m_pcam) m_cam->fieldOfView = m_pcam->fieldOfView;
    GoNow(ST(S_TICK));
}

void CameraStageEffectControl::S_TICK(bool bFirst) {
    // Ends the frame's work here; without this stop the two states would keep jumping to each
    // other within one frame.
    if (bFirst) return;  // the next frame's sync
    GoNow(ST(S_SYNCFOV));
}

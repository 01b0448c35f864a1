/*
 * Runs the live picture on the background plane as a state machine that starts afresh each time
 * the plane is enabled. It looks for a device, waits for the camera permission, opens the picture,
 * then fits plane, camera and scaler to it before resting in S_END. A missing device, a refused
 * permission or a failed opening leads to S_0008, which shows a message and also ends in S_END.
 */
#include "stage/BGWebCamControl.h"

#include "data/TP.h"
#include "engine/Node.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "framework/FlagRaiser.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/PemissionUtil.h"

void BGWebCamControl::OnEnable() {
    // State left from an earlier showing is wiped, so an interrupted permission or message wait
    // does not resume. The direct Step begins the run without waiting for Update.
    m_curfunc = {};
    m_nextfunc = ST(S_START);
    m_callstack.clear();
    Step();
}

void BGWebCamControl::OnDisable() {
    // A hidden background does not keep the device's camera running.
    if (m_tex) m_tex->Stop();
}

void BGWebCamControl::Update() {
    // The material holds the picture's texture; reading it brings in the device's new frame.
    if (m_tex && m_tex->isPlaying()) m_tex->texture();
    // Only the machine rests at S_END; the frame read above must go on, or the picture would
    // freeze.
    if (IsEnd()) return;
    Step();
}

void BGWebCamControl::S_START(bool) { GoNextFrame(ST(S_0001)); }

void BGWebCamControl::S_0001(bool) {
    GoNextFrame(NumDev() > 0 ? ST(S_0002) : ST(S_0008));
}

void BGWebCamControl::S_0002(bool bFirst) {
    if (bFirst) {
        m_bDone = false;
        m_bOkUse = false;
        m_permission = StartRoutine(PemissionUtil::CheckCameraPermission([this](bool ok) {
            m_bOkUse = ok;
            m_bDone = true;
        }));
    }
    // Both the answer and the end of the routine are awaited before the result is used.
    if (!m_bDone || !m_permission.IsDone()) return;
    GoNextFrame(m_bOkUse ? ST(S_0003) : ST(S_0008));
}

void BGWebCamControl::S_0003(bool) {
    try {
        // The old picture is released before the new one opens, so two never hold the device at
        // once.
        m_tex.reset();
        m_tex = engine::LiveCameraPicture::Open(m_devid, engine::Screen::width(), engine::Screen::height(), FPS);
        m_tex->Play();
    } catch (const std::exception& e) {
        m_tex.reset();
        G::Error(std::string(ERR_CREATE) + e.what());
        GoNextFrame(ST(S_0008));
        return;
    }
    GoNextFrame(ST(S_0006));
}

void BGWebCamControl::S_0006(bool) {
    const int w = m_tex->width();
    const int h = m_tex->height();
    // The quad is one unit wide, so a 1280 by 720 picture makes the plane 1280 by 720 units.
    node()->SetLocalScale({static_cast<float>(w), static_cast<float>(h), 1.0f});
    if (auto* r = node()->GetComponent<engine::MeshRenderer>()) {
        if (auto mat = r->sharedMaterial()) mat->SetMainTexture(m_tex->texture());
    }
    GoNextFrame(ST(S_0007));
}

void BGWebCamControl::S_0007(bool) {
    if (engine::Camera* cam = m_cam.get()) {
        // Orthographic size is half the view's height. With the quarter turn that height spans the
        // picture's width, so a width of 1280 gives 640.
        cam->orthographicSize = static_cast<float>(m_tex->width()) * 0.5f;
        // A quarter turn about the view axis: the picture's width runs along the screen's height.
        cam->node()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    if (CameraScaler* scaler = m_camscaler.get()) {
        // The unflipped scale is written too, because the scaler keeps device 1's flip when
        // another device is chosen.
        scaler->scale = m_devid == 1 ? engine::Vec3{1.0f, -1.0f, 1.0f} : engine::Vec3{1.0f, 1.0f, 1.0f};
    }
    GoNextFrame(ST(S_END));
}

void BGWebCamControl::S_0008(bool bFirst) {
    if (bFirst) {
        m_bMsgClosed = false;
        UIUtil::ShowMsgwin(TP::Get(TID::album_camera_no_permission), RaiseFlag(this, &BGWebCamControl::m_bMsgClosed));
    }
    if (!m_bMsgClosed) return;
    GoNextFrame(ST(S_END));
}

void BGWebCamControl::S_END(bool) {}

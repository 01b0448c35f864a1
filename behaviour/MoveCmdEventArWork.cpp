/*
 * Toggles between the app scene and the camera overlay, with bArScene choosing the direction, so
 * destory can be called repeatedly and acts only while the overlay is on.
 */
#include "behaviour/MoveCmdEventArWork.h"

#include "framework/BG.h"
#include "model/G.h"
#include "session/AppScenenManager.h"

void MoveCmdEventArWork::changeFlip() {
    if (bArScene)
        ToApp();
    else
        ToOverlay();
}

void MoveCmdEventArWork::destory() {
    if (bArScene) ToApp();
}

void MoveCmdEventArWork::ToOverlay() {
    BG::Hide();
    if (engine::Camera* cam = G::main_cam.get()) {
        m_saveclearflg = cam->clearFlags;
        cam->clearFlags = engine::CameraClearFlags::Depth;
    }
    if (G::cage_obj) G::cage_obj->SetActive(false);
    bArScene = true;
    AppScenenManager::goto_ar_si();
}

void MoveCmdEventArWork::ToApp() {
    BG::Show();
    // Nothing was saved if there was no main camera when the overlay started; the flags then stay
    // as they are.
    if (engine::Camera* cam = G::main_cam.get(); cam && m_saveclearflg) cam->clearFlags = *m_saveclearflg;
    m_saveclearflg.reset();
    if (G::cage_obj) G::cage_obj->SetActive(true);
    bArScene = false;
    AppScenenManager::goto_app();
}

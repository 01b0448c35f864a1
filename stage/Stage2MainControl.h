#pragma once
// The stage's lifecycle machine: builds the stage on a build request (hamster models, cage,
// quality, placement, idle clip, camera) and tears it down on a tear-down request to the depth
// G::sig_destroy names. Held and stepped by the host Stage2.
//
//   G::stage_type = StageType::GAME_STAGE_REV1;
//   Stage2MainControl::V->m_requestCreate = [this] { m_ready = true; };
//
//   G::sig_destroy = DestroyMode::destroy_allobjs;
//   Stage2MainControl::V->m_requestDestroy = [this] { m_gone = true; };
//
// No request is lost: the waits keep a request written before they were reached; a build request
// while the stage stands is answered at once with an error line; a tear-down while no stage
// stands runs its row on what is there. Every callback is taken out of its field before it runs,
// so a request written inside a callback is served.
#include <functional>

#include "framework/StateManager.h"

class Stage2MainControl : public StateManager {
    HAM_MACHINE(Stage2MainControl)
public:
    static inline Stage2MainControl* V = nullptr;
    // The local scale of the hamster in the camera-overlay view.
    static constexpr float kOverlayScale = 0.065f;

    ~Stage2MainControl() override;

    std::function<void()> m_requestCreate;
    std::function<void()> m_requestDestroy;
    std::function<void()> m_requestARcb;
    bool m_bHamDone = false;
    bool m_bCageDone = false;
    bool m_bAttachDone = false;
    bool m_bS_CLEAR_AB_CACHE = false;
    bool m_readyham = false;

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_VERSIONANDFPS(bool bFirst);
    void S_WAIT_REQUEST_CREATESTATE(bool bFirst);
    void S_GET_HANSTER(bool bFirst);
    void S_GET_CAGE(bool bFirst);
    void S_QUALTYSET(bool bFirst);
    void S_COMMENT(bool bFirst);
    void S_ARRANGE(bool bFirst);
    void S_HAM_IDLE(bool bFirst);
    void S_SET_CAM1(bool bFirst);
    void S_GAME_REDAY(bool bFirst);
    void S_GOTO_WAIT_REQUEST(bool bFirst);
    void S_WAIT_REQUEST(bool bFirst);
    void S_CHK_DESTROYMODE(bool bFirst);
    // Modes 1 and 6.
    void S_HIDE_HAMSTER(bool bFirst);
    void S_HIDE_CAGE1(bool bFirst);
    // Mode 2.
    void S_HIDE_HAMSTER1(bool bFirst);
    void S_HIDE_CAGE3(bool bFirst);
    void S_DESTROY_CAGE(bool bFirst);
    // Mode 3.
    void S_HIDE_HAMSTER2(bool bFirst);
    void S_HIDE_CAGE4(bool bFirst);
    void S_DESTROY_HAMSTER(bool bFirst);
    // Mode 4.
    void S_HIDE_HAMSTER3(bool bFirst);
    void S_HIDE_CAGE5(bool bFirst);
    void S_DESTROY_HAMSTER1(bool bFirst);
    void S_DESTROY_CAGE1(bool bFirst);
    void S_DESTROY_ATTACHOBJS(bool bFirst);
    // Mode 5.
    void S_HIDE_HAMSTER4(bool bFirst);
    void S_HIDE_CAGE6(bool bFirst);
    void S_DESTROY_HAMSTER2(bool bFirst);
    void S_DESTROY_CAGE2(bool bFirst);
    void S_DESTROY_ATTACHOBJS1(bool bFirst);
    void S_CLEAR_AB_CACHE(bool bFirst);
    void S_GC(bool bFirst);
    void S_DESTROY_OK(bool bFirst);
    void S_GOTO_WAIT_CREATESTAGE(bool bFirst);
    // The dormant camera-overlay road.
    void S_STOP_MOVE(bool bFirst);
    void S_HIDE_CAGE(bool bFirst);
    void S_SCALE_HAMSTER(bool bFirst);
    void S_BRANCH_AR(bool bFirst);
    void S_END(bool) {}

    // The steps the chains share; each returns once its work is done or its answer came.
    static void HideHamster();
    static void HideCage();
    bool DestroyHamster(bool bFirst);
    bool DestroyCage(bool bFirst);
    bool DestroyAttachObjs(bool bFirst);
    // Serves a tear-down request when one is pending; true when it did.
    bool TakeDestroy();

    // The overlay request taken when its road started, answered back in the stand-wait.
    std::function<void()> m_arAnswer;
};

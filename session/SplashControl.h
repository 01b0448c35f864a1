#pragma once
// The splash cover's twin: the same machine, except that its start moves on within its first
// frame, its singleton step leaves the screen geometry alone, and after the first switch-on it
// waits 3 seconds and loads the boot scene before it serves requests. No flow of the game
// creates it (the scene chain uses SplashScreenControl); a test makes it with CreateSceneData.
#include "session/SplashCover.h"
#include "util/TimeUtil.h"

class SplashControl : public SplashCover {
public:
    static inline SplashControl* V = nullptr;
    static constexpr double BOOT_WAIT = 3.0;

    // The twin's nodes, laid out as the cover's under a top-level "Splash".
    static SplashControl* CreateSceneData();

    void OnDestroy() override;

protected:
    void OnSingleton() override { V = this; }
    bool StartsAtOnce() const override { return true; }
    St AfterFirstCameraOn() const override { return St::S_WAIT_BOOT; }
    // S_WAIT_BOOT: BOOT_WAIT seconds of the frame clock from its entry; S_GOTO_BOOT: the boot
    // scene is asked for.
    void StepOwn(St s) override;

private:
    bool m_waiting = false;
    TimeUtil::WaitSet m_wait;
};

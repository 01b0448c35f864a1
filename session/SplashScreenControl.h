#pragma once
// The splash cover: a camera drawn above every other camera (the fade overlays included) with
// the build version on a canvas of its own, kept across scene loads. It switches its camera on
// or off on request and calls the request's callback when done (the machine is SplashCover's).
//
//   if (auto* s = SplashScreenControl::V) { s->m_bOnOff = false; s->m_reqcb = [] {}; }
#include "session/SplashCover.h"

class SplashScreenControl : public SplashCover {
public:
    static inline SplashScreenControl* V = nullptr;

    // The cover's nodes as scene data lays them out: a top-level "SplashScreen" holding the
    // camera and a canvas drawn by it with the version text.
    static SplashScreenControl* CreateSceneData();

    void OnDestroy() override;

protected:
    // V, and the screen geometry from the device screen.
    void OnSingleton() override;
};

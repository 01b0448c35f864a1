/*
 * Makes the splash cover, publishes it in V and hands the device screen's size to ScreenDef.
 */
#include "session/SplashScreenControl.h"

#include "engine/Screen.h"
#include "framework/ScreenDef.h"

SplashScreenControl* SplashScreenControl::CreateSceneData() {
    return AddTo<SplashScreenControl>(BuildSceneNodes("SplashScreen"));
}

void SplashScreenControl::OnDestroy() {
    // A newer instance may hold V by now; its entry stays.
    if (V == this) V = nullptr;
}

void SplashScreenControl::OnSingleton() {
    V = this;
    ScreenDef::screen_height(static_cast<float>(engine::Screen::height()));
    ScreenDef::screen_width(static_cast<float>(engine::Screen::width()));
}

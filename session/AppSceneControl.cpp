/*
 * Goes from S_START straight to S_END unless a next state was set beforehand. S_FADEIN, once
 * entered, holds until the fade is done and then leads through S_SHOW_UI to the same end.
 */
#include "session/AppSceneControl.h"

#include "framework/Fade.h"
#include "framework/UIManager.h"

HAM_REGISTER_MACHINE(AppSceneControl);

void AppSceneControl::S_START(bool) {
    if (!HasNextState()) SetNextState(ST(S_END));
    GoNextState();
}

void AppSceneControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn(FADEIN_TIME);
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(ST(S_SHOW_UI));
}

void AppSceneControl::S_SHOW_UI(bool) {
    if (UIManager::V) UIManager::V->Show();
    GoNextFrame(ST(S_END));
}

void AppSceneControl::S_END(bool) {}

#include "session/AppSceneControl.h"

HAM_REGISTER_MACHINE(AppSceneControl);

void AppSceneControl::S_START(bool) {
    if (!HasNextState()) SetNextState(ST(S_END));
    GoNextState();
}

void AppSceneControl::S_END(bool) {}

#include "session/UIMainControl.h"

HAM_REGISTER_MACHINE(UIMainControl);

void UIMainControl::S_START(bool) {
    if (!HasNextState()) SetNextState(ST(S_END));
    if (HasNextState()) GoNextState();
}

void UIMainControl::S_END(bool) {
    if (HasNextState()) GoNextState();
}

#pragma once
// The growth window, where the baby becomes a child. Least form: each opening records the child
// stage (form child, child date now, growth status done, no time-stop days) and saves, then
// answers the kick at its next step; the window and its growth scene come with the family
// features.
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIGrowthControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIGrowthControl)
public:
    static void RecordChildStage();

protected:
    void OnKick() override { RecordChildStage(); }
};

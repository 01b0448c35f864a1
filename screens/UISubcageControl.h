#pragma once
// The sub-cage screen. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen). It opens
// under the caller's cover and, as the finished screen does, takes it away when it closes.
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UISubcageControl : public UIKickAnswerScreen {
    HAM_WINDOW(UISubcageControl)
protected:
    void OnAnswer() override { LiftCoverUnlessTearingDown(); }
};

#pragma once
// The camera-overlay screen; created at start-up and never opened by the flow. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIARControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIARControl)
};

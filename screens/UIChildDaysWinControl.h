#pragma once
// The window of the baby's days. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIChildDaysWinControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIChildDaysWinControl)
};

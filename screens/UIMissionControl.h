#pragma once
// The missions window. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIMissionControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIMissionControl)
public:
    // Rewards received during the last visit, read by the opener once the window has closed.
    int m_received_task = 0;
};

#pragma once
// The hamster-type choice; no live flow creates it. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UISelectHamControl : public UIKickAnswerScreen {
    HAM_WINDOW(UISelectHamControl)
};

#pragma once
// The friend list. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIFriendlistControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIFriendlistControl)
public:
    enum class MODE { VIEW_AND_ADD = 1, SELECT_SPOUSE = 2 };
    // Set by the opener before the kick.
    MODE m_mode = MODE::VIEW_AND_ADD;
};

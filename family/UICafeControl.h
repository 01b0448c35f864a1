#pragma once
// The cafe. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UICafeControl : public UIKickAnswerScreen {
    HAM_WINDOW(UICafeControl)
public:
    enum class MODE { SHOW_CODE = 1, GET_CODE = 2, CAFE_MODE = 3, TUTO_GET_CODE = 4 };
    // Set by the opener before the kick: which of the cafe's pages opens.
    MODE m_mode = MODE::CAFE_MODE;
};

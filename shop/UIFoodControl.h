#pragma once
// The food screen (food, water, sweets and medicine). Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIFoodControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIFoodControl)
};

#pragma once
// The window of the food and water in use and how long each still lasts. Built from the template
// "FoodStatusWindow"; opening switches the stage's touch off and fills the texts, and any button
// closes it and is named to the kick's callback.
//
//   UITimeLeftControl::TimeText(3, 20);   // "03:20"; (0, 14) the soon text; (0, 0) ""
#include <string>

#include "data/GAD.h"
#include "framework/UIWindowMachine.h"

class UITimeLeftControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UITimeLeftControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    static constexpr const char* TEMPLATE_NAME = "FoodStatusWindow";
    // Below this many minutes (and no hour) the time reads as the soon text.
    static constexpr int SOON_MINUTES = 15;

    // The text of an item in use: its own text, the no-item text for none, the none text for an
    // item without one.
    static std::string ItemName(GAD::ITID id);
    // The time left from the published hours and minutes, each taken whole (fractions dropped
    // downwards, a negative value as 0).
    static std::string TimeText(double hours, double minutes);

    void S_SET_TEXT(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_SET_TEXT); }
};

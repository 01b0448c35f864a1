#pragma once
// The window of the child's days: whether the hamster has a child, whether it is a baby or a
// child, and the time left until its next stage. Built from the template "ChildStatusWindow";
// any button closes it and is named to the kick's callback.
//
//   UIChildDaysWinControl::MakeLeftStr();   // "20:56", "13 <day> 00:00", or the forever text
#include <string>

#include "framework/UIWindowMachine.h"

class UIChildDaysWinControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIChildDaysWinControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    static constexpr const char* TEMPLATE_NAME = "ChildStatusWindow";
    // Days of the baby stage, and days of the child stage before time-stop days are added.
    static constexpr int BABY_DAYS = 3;
    static constexpr int CHILD_DAYS = 7;

    // The time left until the child's next stage as text; reads only the record and the clock.
    static std::string MakeLeftStr();
    // Fills the texts; with true the panel is shown first, with false it is hidden.
    void show(bool b) override;

    void S_SHOW(bool bFirst) override;

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
};

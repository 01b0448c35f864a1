#pragma once
// The ending window ("endingUI") over a hidden home screen after the hamster ran away: the date
// of the end, a message with the breed, the days together, a letter and a signature. The first
// opening for a hamster (its end time stamp still the minimum date) records the end in the pet
// record; every opening shows the stored values. Any button closes it: the fade covers the
// screen, then the callback gets the button's name and the caller goes on under the cover.
//
//   G::current_ui_push("UIEndingControl");
//   ending->m_kickcb = [this](const std::string& button) { m_bEnding_done = true; };
#include <optional>
#include <string>

#include "framework/UIWindowMachine.h"
#include "util/DateTime.h"

class UIEndingControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIEndingControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    using NodeSave = UIWindowNodeSave;
    static constexpr const char* TEMPLATE_NAME = "endingUI";
    static constexpr const char* BUTTON_CLOSE = "Button_EndingClose";

    // PP enddays = the staying days (read first: they read 0 once the end time is set), PP endts
    // = now, no first-arrival date and one more run-away; nothing when PP endts is set already.
    // Not saved here: the next save of the key table takes it.
    static void RecordEnd();
    // The date line: year, month and day of the end in the device's local calendar.
    static std::string DateText(const DateTime& endts);

    void S_TEXT(bool bFirst);
    void S_SHOW(bool bFirst) override;
    void S_WAIT_EVENT(bool bFirst) override;
    void S_FADEIN2(bool bFirst);
    void S_HIDE_CB(bool bFirst) override;

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_TEXT); }

private:
    void NodeText(std::optional<NodeSave>& save, const std::string& name, const std::string& text);

    std::optional<NodeSave> m_Text_Date, m_Text_Ending, m_Text_LivingDay, m_Text_Letter, m_Text_Name, m_Text_Close;
};

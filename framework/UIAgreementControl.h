#pragma once
// The terms agreement window: asks the player to accept the current terms of service. The player
// may read the terms in the options screen's document viewer, decline (the window asks again) or
// accept, which stores the terms' date and saves. Built with the window chain from "AgreementUI";
// after the kick the window runs its own dialogue, covering the view with the overlay "Fade"
// before each change of view. m_kickcb is called once, with "Button_AgreeYES", while the view is
// covered; the caller clears the overlay.
#include <string>

#include "framework/UIWindowMachine.h"

class UIOptionControl;

class UIAgreementControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIAgreementControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* BUTTON_YES = "Button_AgreeYES";
    static constexpr const char* BUTTON_NO = "Button_AgreeNO";
    static constexpr const char* BUTTON_SHOW = "Button_AgreeShow";
    static constexpr const char* TERMS_TITLE = "TermsOfService";

    // The options screen's machine, by its class name; null while it is not running.
    UIOptionControl* m_uioptionsm() const;

    // With b, first writes the four texts (the information text by the play mode).
    void show(bool b) override;
    // Stores the current terms' date as the accepted one and saves.
    void user_confirmed();
    // Whether the last event has that name.
    bool cky(const std::string& s) const { return m_evt && m_evt->name == s; }

    void S_SHOW(bool bFirst) override;
    void S_WAIT_EVENT(bool bFirst) override;
    void S_FADEIN(bool bFirst);
    void S_SAVE_AGREED(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_0123(bool bFirst);
    void S_SHOWTXT(bool bFirst);
    void S_0124(bool bFirst);
    void S_0125(bool bFirst);
    void S_0126(bool bFirst);
    void S_OPTIONHIDE(bool bFirst);

protected:
    const char* TemplateName() const override { return "AgreementUI"; }

private:
    // Starts covering the view on entry and moves on once it is fully covered.
    void CoverThen(bool bFirst, const State& next);
};

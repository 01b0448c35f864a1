#pragma once
// The offer of the pellet mail, on the template "AdWindow" (UIAdOfferWindow).
#include "services/UIAdOfferWindow.h"

class UIAdwinControl : public UIAdOfferWindow {
    HAM_WINDOW(UIAdwinControl)
public:
    static constexpr const char* TEMPLATE_NAME = "AdWindow";

    // No state leads here: it only passes on to a state chosen already.
    void S_END1(bool) {}

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    Texts OfferTexts() const override { return {TID::ad_title, TID::ad_limited, TID::ad_present, TID::ad_show}; }
};

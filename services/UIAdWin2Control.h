#pragma once
// The offer of the lucky mail, on the template "Ad2Window" (UIAdOfferWindow).
#include "services/UIAdOfferWindow.h"

class UIAdWin2Control : public UIAdOfferWindow {
    HAM_WINDOW(UIAdWin2Control)
public:
    static constexpr const char* TEMPLATE_NAME = "Ad2Window";

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    Texts OfferTexts() const override {
        return {TID::adlucky_title, TID::adlucky_msg1, TID::adlucky_msg2, TID::adlucky_msg3};
    }
};

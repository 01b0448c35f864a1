#pragma once
// The offer window of a reward mail: it asks whether the player wants to watch a rewarded
// advertisement. Each opening writes the six texts of its mail in the current language, shows the
// panel and answers the kick with the name of the button pressed ("Button_YES" accepts). The two
// mails differ only in their template and their texts (UIAdwinControl, UIAdWin2Control).
#include <string>

#include "data/TID.h"
#include "framework/UIWindowMachine.h"

class UIAdOfferWindow : public UIWindowMachine<UIKickInterface> {
public:
    using Base = UIWindowMachine<UIKickInterface>;

    // The text identifiers of "Text_AdTitle", "Text_AdMessage1" to "Text_AdMessage3".
    struct Texts {
        TID title;
        TID message1;
        TID message2;
        TID message3;
    };

    // Openings taken so far.
    int m_kick_count = 0;

    void S_SET_TEXT(bool bFirst);

protected:
    virtual Texts OfferTexts() const = 0;
    State AfterKick() override { return ST(S_SET_TEXT); }
};

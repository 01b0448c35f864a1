#pragma once
// The cafe. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen). A kick
// during the guided cafe tutorial ends the guided visit as the finished cafe does after it: the
// tutorial is recorded done and the home keys are given back.
// The player's own exchange code is a stand-in too: a code made from the hamster's record,
// valid for a week from the moment it is made.
#include <string>

#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"
#include "util/DateTime.h"

class UICafeControl : public UIKickAnswerScreen {
    HAM_WINDOW(UICafeControl)
public:
    enum class MODE { SHOW_CODE = 1, GET_CODE = 2, CAFE_MODE = 3, TUTO_GET_CODE = 4 };
    // Set by the opener before the kick: which of the cafe's pages opens.
    MODE m_mode = MODE::CAFE_MODE;
    static constexpr int CODE_LENGTH = 16;
    static constexpr int DISPLAY_GROUP = 4;
    static constexpr int VALID_DAYS = 7;

    // The visit's birth draw gave a baby; read by the matching scene.
    static inline bool m_born_ok = false;

    // The expiry of the code made last by get_qrstring.
    static inline DateTime m_qrcode_limit;

    // Makes the player's own exchange code and sets its expiry.
    static std::string get_qrstring();
    // The code in groups of four characters joined by "-", for reading aloud and typing.
    static std::string encode_qrtext_for_display_work(const std::string& code);

protected:
    void OnKick() override;

private:
    // The guided visit is due: its status false, the home keys held, the road from home.
    static bool IsGuidedVisit();
};

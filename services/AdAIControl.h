#pragma once
// The rewarded-mail controller. Stand-in without an advertisement network: a check request
// (the reward-mail timer's step) calls back at its next update; a show request opens the offer
// window of the mail the player pressed (UIMainControl::m_mail_id: pellet UIAdwinControl, lucky
// UIAdWin2Control) and calls back once it has closed, without a reward. m_disp_mail is raised
// by the timer when the mail is due (tests raise it themselves).
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"
#include "util/EnumInfo.h"

#define ADAICONTROL_MODE_VALUES(X) X(none, 0) X(check, 1) X(show, 2)

class AdAIControl : public engine::Component {
public:
    ENUM_CLASS(Mode, ADAICONTROL_MODE_VALUES);

    static inline AdAIControl* V = nullptr;

    Mode m_mode = Mode::none;
    std::function<void()> m_reqcb;
    // The mail is due: the home loop shows the mail buttons.
    bool m_disp_mail = false;
    // Requests answered so far, by kind.
    int m_check_count = 0;
    int m_show_count = 0;

    void Awake() override { V = this; }
    void Update() override;
    ~AdAIControl() override {
        if (V == this) V = nullptr;
    }

private:
    void Answer();
    // Opens the offer window; false when none is registered.
    bool OpenOffer();

    NextUpdateGate m_gate;
    // The offer window is open.
    bool m_offerOpen = false;
    bool m_offerClosed = false;
};

ENUM_INFO(AdAIControl::Mode, ADAICONTROL_MODE_VALUES)

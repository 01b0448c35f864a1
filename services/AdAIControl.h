#pragma once
// The reward mail. The home loop sends check requests (m_mode check, then m_reqcb), each of which
// advances the mail's timer (AdAISubControl) by one step and calls back in the same frame; the
// timer raises m_disp_mail once the mail is due. A tap on a mail sends a show request: the offer
// window of that mail (UIMainControl::m_mail_id: pellet UIAdwinControl, lucky UIAdWin2Control)
// asks, YES plays the rewarded advertisement (AdMobControl::Kick) under a cover with the sound
// off, and a watched one stores the time and pays one pellet or a drawn amount of coins with a
// message. Every show ends with a preload request, so the next mail finds an advertisement.
//
//   start:   S_START > S_INIT > S_CHECK_REQ
//   check:   S_CHECK_REQ > S_TEST_DEBUG_INTERVAL > S_CALL_AI_SUB > S_REQDONE > S_CHECK_REQ
//   show:    S_CHECK_REQ > S_CHECK_MAIL_ID > S_START_AD1 | S_START_AD3 > S_AD_FADEOUT | S_PASS
//   watch:   S_AD_FADEOUT > S_CHECK_TGS > S_AD > S_SAVETIME > S_CHECK_MAIL_ID1 >
//            (S_REWAD > S_AD_FADEIN > S_MESSAGE) | (S_REWAD1 > S_AD_FADEIN2 > S_TGS_NO_MESSAGE > S_MESSAGE1)
//   failed:  S_AD > S_LOG_ERROR | S_MSG_APOLOGIZE > S_NOTSAVETIME > S_AD_FADEIN1
//   end:     S_PASS | S_MESSAGE | S_MESSAGE1 | S_AD_FADEIN1 > S_NOTICE_DONE1 > S_REQ_PRELOAD > S_REQDONE
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "services/AdAISubControl.h"
#include "util/EnumInfo.h"

#define ADAICONTROL_MODE_VALUES(X) X(none, 0) X(check, 1) X(show, 2)

class AdAIControl : public engine::Component, public StateStepper<AdAIControl> {
public:
    using StateOwner = AdAIControl;
    using State = StateStepper<AdAIControl>::State;
    ENUM_CLASS(Mode, ADAICONTROL_MODE_VALUES);

    static constexpr std::array<int, 10> COIN_TABLE = {100, 100, 100, 100, 150, 150, 150, 150, 250, 250};
    static constexpr const char* YES = "Button_YES";
    static constexpr const char* LOG_NO_MAIL = "reward mail: a show request without a mail is taken as declined";
    static constexpr const char* LOG_NO_OFFER = "reward mail: no offer window ";

    static inline AdAIControl* V = nullptr;

    Mode m_mode = Mode::none;
    std::function<void()> m_reqcb;
    // The mail is due: the home loop shows the mail buttons.
    bool m_disp_mail = false;
    std::unique_ptr<AdAISubControl> m_subsm;
    float m_vol = 0.0f;
    int m_reward_coin = 0;
    bool m_bDone = false;
    std::string m_btn;
    bool m_bS_MESSAGE = false;
    bool m_bS_MESSAGE1 = false;
    bool m_S_MSG_APOLOGIZE = false;
    // Requests answered so far, by kind.
    int m_check_count = 0;
    int m_show_count = 0;
    // The loading indicator is on (the advertisement plays).
    bool m_indicator = false;

    // One entry of the coin table, drawn at random: 100 and 150 with 0.4 each, 250 with 0.2.
    static int DrawCoin();

    void Awake() override { V = this; }
    void Start() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }
    ~AdAIControl() override;

    bool InState(void (AdAIControl::*fn)(bool)) const { return m_curfunc.owner == this && m_curfunc.fn == fn; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_REQ(bool bFirst);
    void S_TEST_DEBUG_INTERVAL(bool bFirst);
    void S_CALL_AI_SUB(bool bFirst);
    void S_REQDONE(bool bFirst);
    void S_CHECK_MAIL_ID(bool bFirst);
    void S_START_AD1(bool bFirst);
    void S_START_AD3(bool bFirst);
    void S_PASS(bool bFirst);
    void S_AD_FADEOUT(bool bFirst);
    void S_CHECK_TGS(bool bFirst);
    void S_AD(bool bFirst);
    void S_SAVETIME(bool bFirst);
    void S_CHECK_MAIL_ID1(bool bFirst);
    void S_REWAD(bool bFirst);
    void S_AD_FADEIN(bool bFirst);
    void S_MESSAGE(bool bFirst);
    void S_REWAD1(bool bFirst);
    void S_AD_FADEIN2(bool bFirst);
    void S_TGS_NO_MESSAGE(bool bFirst);
    void S_MESSAGE1(bool bFirst);
    void S_LOG_ERROR(bool bFirst);
    void S_MSG_APOLOGIZE(bool bFirst);
    void S_NOTSAVETIME(bool bFirst);
    void S_AD_FADEIN1(bool bFirst);
    void S_NOTICE_DONE1(bool bFirst);
    void S_REQ_PRELOAD(bool bFirst);
    void S_END(bool bFirst);

private:
    // Opens the offer window of that class; false when there is none.
    bool OpenOffer(const char* className);
    // Waits for the offer's answer: YES plays the advertisement, any other button declines.
    void WaitOffer(bool bFirst, const char* className);
    void Indicator(bool on);
    // The mail the player tapped (UIMainControl::m_mail_id), as its number; 0 without the flow.
    static int MailId();
};

ENUM_INFO(AdAIControl::Mode, ADAICONTROL_MODE_VALUES)

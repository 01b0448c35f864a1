#pragma once
// The reward mail's timer: the inner machine of AdAIControl, stepped once per check request of
// the home loop. It raises the owner's m_disp_mail once the mail is due (the interval since the
// last reward has passed, a rewarded advertisement is ready and the rewarded machine has no
// request) and then waits until a show request has finished, whatever its outcome.
//
//   S_START > S_INIT > S_CHECK_TIME (until due) > S_NORMAL_PELLET > S_AD_DONE_CLR >
//   S_MAIL_RECIEVED > S_WAIT_AD_DONE > S_INIT
#include "framework/StateStepper.h"
#include <string>

#include "util/DateTime.h"

class AdAIControl;

class AdAISubControl : public StateStepper<AdAISubControl> {
public:
    using StateOwner = AdAISubControl;
    using State = StateStepper<AdAISubControl>::State;

    explicit AdAISubControl(AdAIControl* owner);

    AdAIControl* m_psm;
    // The owner has finished a show request.
    bool m_ad_done = false;

    // One state step.
    void StepOnce() { Step(); }
    std::string StateName() const { return m_curfunc.name; }

    static DateTime PelletSaveTime();
    static void set_PelletSaveTime(const DateTime& t);
    // Hours between mails: the version text's override above 0, else "nexthours" of
    // "mailblink.ini", else 1.
    static double IntervalHours();
    // The mail is due now.
    static bool Due();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_TIME(bool bFirst);
    void S_NORMAL_PELLET(bool bFirst);
    void S_AD_DONE_CLR(bool bFirst);
    void S_MAIL_RECIEVED(bool bFirst);
    void S_WAIT_AD_DONE(bool bFirst);
};

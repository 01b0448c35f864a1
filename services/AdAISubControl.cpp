/*
 * Decides when the reward mail appears and when it goes away again. The machine has no clock of
 * its own: each step is one check request from the owner, and Due compares the stored reward time
 * with the current time. It talks to the owner through two flags, m_disp_mail going out and
 * m_ad_done coming back.
 */
#include "services/AdAISubControl.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/SettingIni.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/SettingsSaves.h"
#include "services/AdAIControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobRewardControl.h"
#include "util/ParseUtil.h"

AdAISubControl::AdAISubControl(AdAIControl* owner) : m_psm(owner) { m_nextfunc = ST(S_START); }

DateTime AdAISubControl::PelletSaveTime() { return SettingsSaves::REWARDADTS(); }

void AdAISubControl::set_PelletSaveTime(const DateTime& t) { SettingsSaves::set_REWARDADTS(t); }

// Falls through its sources in order. A text of "0.5" gives half an hour, while "abc" or "inf"
// gives 1.
double AdAISubControl::IntervalHours() {
    if (G::mailblink_overwrite > 0.0f) return G::mailblink_overwrite;
    std::optional<std::string> text;
    try {
        text = SettingIni::mailblink_get("nexthours");
    } catch (const std::runtime_error&) {
        // A missing or unreadable settings file keeps the hour.
    }
    const auto hours = text ? ParseUtil::TryParseDouble(*text) : std::nullopt;
    return hours && std::isfinite(*hours) ? *hours : 1.0;
}

bool AdAISubControl::Due() {
    const double hours = (GameTime::now() - PelletSaveTime()).TotalHours();
    // The bound itself counts as passed: with an interval of 1, 0.9 hours is too early and exactly
    // 1.0 is enough.
    if (hours < IntervalHours()) return false;
    const AdMobInitializer* ads = G::admobi();
    if (!ads || !ads->IsLoaded()) return false;
    const AdMobRewardControl* reward = AdMobRewardControl::V;
    return reward && !reward->REQ_EXIST();
}

void AdAISubControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void AdAISubControl::S_INIT(bool) {
    m_psm->m_disp_mail = false;
    GoNextFrame(ST(S_CHECK_TIME));
}

void AdAISubControl::S_CHECK_TIME(bool) {
    if (!Due()) return;  // evaluated afresh at the next step
    GoNextFrame(ST(S_NORMAL_PELLET));
}

void AdAISubControl::S_NORMAL_PELLET(bool) { GoNextFrame(ST(S_AD_DONE_CLR)); }

void AdAISubControl::S_AD_DONE_CLR(bool) {
    // Cleared before the mail is shown. A flag left from an earlier show would otherwise end
    // S_WAIT_AD_DONE at once and take the new mail away.
    m_ad_done = false;
    GoNextFrame(ST(S_MAIL_RECIEVED));
}

void AdAISubControl::S_MAIL_RECIEVED(bool) {
    m_psm->m_disp_mail = true;
    GoNextFrame(ST(S_WAIT_AD_DONE));
}

void AdAISubControl::S_WAIT_AD_DONE(bool) {
    if (!m_ad_done) return;  // no show request has finished yet
    // S_INIT takes the mail down, so it stays raised until that step has run.
    GoNextFrame(ST(S_INIT));
}

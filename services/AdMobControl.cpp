/*
 * Turns one play request on the rewarded machine into a result that can be polled. Kick wipes the
 * previous outcome before Play starts; Play writes the request, waits until the machine puts it
 * back to none, then reads the machine's error and reward. Each way out of Play sets m_bOk, so a
 * poller gets an answer even when the machine disappears.
 */
#include "services/AdMobControl.h"

#include "services/AdMobRewardControl.h"

void AdMobControl::Kick() {
    m_error.reset();
    m_bOk.reset();
    m_play_error = false;
    StartRoutine(Play());
}

engine::Routine AdMobControl::Play() {
    AdMobRewardControl* control = AdMobRewardControl::V;
    if (!control) {
        // The machine goes with the scene; without it there is nothing to play.
        m_error = std::string(CANNOT_REQUEST) + "none";
        m_bOk = false;
        co_return;
    }
    if (control->REQ_EXIST()) {
        m_error = CANNOT_REQUEST + control->REQ_GET();
        m_bOk = false;
        co_return;
    }
    engine::Ref<AdMobRewardControl> alive(control);
    // The machine may be destroyed while this routine is suspended, so after each frame it is
    // reached only through the reference.
    control->m_req = AdMobRewardControl::REQ::PLAY;
    while (alive && alive->m_req != AdMobRewardControl::REQ::none) co_await engine::NextFrame{};
    if (!alive) {
        m_error = std::string(CANNOT_REQUEST) + "none";
        m_bOk = false;
        co_return;
    }
    // An error outranks a reward: REWARDED is read only when m_err is unset.
    if (alive->m_err) {
        m_error = alive->m_err;
        m_play_error = *alive->m_err == AdMobRewardControl::NOT_PLAYED;
        m_bOk = false;
    } else if (alive->REWARDED) {
        m_bOk = true;
    } else {
        m_error = SITE_NOT_REWARDED;
        m_bOk = false;
    }
}

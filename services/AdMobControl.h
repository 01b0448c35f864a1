#pragma once
// The one-shot rewarded-advertisement player on the scene object "AdMobInitializer" (G::admobc).
// Kick starts a play request on the rewarded machine (AdMobRewardControl::V) as a routine hosted
// here, its first step inside the call; the caller polls m_bOk once per frame until it holds
// the outcome: true when the advertisement counts as watched, false with m_error (and
// m_play_error when it never played) otherwise.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class AdMobControl : public engine::Component {
public:
    static constexpr const char* CANNOT_REQUEST = "ADMOB REWARD CONTROL CANNOT BE REQUESTED. REQ=";
    // The site of an end that is neither watched nor an error of the machine.
    static constexpr const char* SITE_NOT_REWARDED = "{069B9814-A854-46EE-BA38-4328793B36FF}";

    std::optional<bool> m_bOk;
    std::optional<std::string> m_error;
    bool m_play_error = false;

    // Starts a play; m_bOk is unset until it ends.
    void Kick();

private:
    engine::Routine Play();
};

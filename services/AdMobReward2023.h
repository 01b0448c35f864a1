#pragma once
// The static wrapper of the one rewarded advertisement. The service's load callback, the reward
// callback and the advertisement's events may come on another thread: they only set the flags
// (AdFlagCells, one atomic word per load) and post the rest, the advertisement itself and the
// error lines, to the main thread. Every load has its own generation; an answer or an event of an
// older load is dropped.
#include <optional>
#include <string>

#include "engine/ads/AdService.h"
#include "services/AdFlagCells.h"

class AdMobReward2023 {
public:
    static constexpr const char* LOAD_ERROR = "Rewarded ad failed to load an ad with error : ";
    static constexpr const char* OPEN_ERROR = "Rewarded ad failed to open full screen content with error : ";

    static inline AdFlagCells m_flags;
    // The advertisement of the last load that delivered one (0: none); main thread.
    static inline engine::ads::AdId m_rewardedAd = 0;
    // The unit of the next load; the settings' rewarded unit when empty at the load.
    static inline std::string unitid;

    // The last load delivered an advertisement, and it has reached the main thread.
    static bool m_preload_ok() { return m_flags.Has(AdFlagCells::loaded) && HasArrived(); }
    static bool m_preload_err() { return m_flags.Has(AdFlagCells::failedToLoad); }
    static bool m_play_opened() { return m_flags.Has(AdFlagCells::opened); }
    // Closed, or a payment arrived.
    static bool m_play_closed() { return m_flags.Has(AdFlagCells::closed); }
    // The reward was granted, or a payment of positive value arrived.
    static bool m_play_rewarded() { return m_flags.Has(AdFlagCells::rewarded); }
    // None while a load runs, true when it delivered an advertisement, false when it failed.
    static std::optional<bool> LoadRewardedStatus() { return m_flags.Status(); }

    // Clears the two load flags (main thread).
    static void ClearLoadFlags() { m_flags.Clear(AdFlagCells::loaded | AdFlagCells::failedToLoad); }
    // Clears every flag of a play (main thread).
    static void ClearPlayFlags() {
        m_flags.Clear(AdFlagCells::opened | AdFlagCells::closed | AdFlagCells::rewarded | AdFlagCells::impression);
    }

    // Destroys the advertisement held and loads a new one with a new, empty ad request.
    static void LoadRewardedAd();
    // Subscribes the events and shows the advertisement when the service can; else nothing.
    static void Show();
    // An advertisement is held, the service can show it and the last load delivered it.
    static bool IsLoaded();
    static void RegisterEventHandlers(engine::ads::AdId ad, std::uint64_t generation);

    static void ResetStatics();

private:
    static bool HasArrived() { return m_rewardedAd != 0 && m_arrivedGeneration == m_flags.Generation(); }
    static inline std::uint64_t m_arrivedGeneration = 0;
};

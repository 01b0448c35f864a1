#pragma once
// The static wrapper of the one interstitial advertisement. The service's load callback and the
// advertisement's events may come on another thread: they only set the flags (AdFlagCells, one
// atomic word per load) and post the rest, the advertisement itself and the error lines, to the
// main thread. Every load has its own generation; an answer or an event of an older load is
// dropped.
#include <string>

#include "engine/ads/AdService.h"
#include "services/AdFlagCells.h"

class AdMobInterstitial2023 {
public:
    static constexpr const char* LOAD_ERROR = "interstitial ad failed to load an ad with error : ";
    static constexpr const char* OPEN_ERROR = "Interstitial ad failed to open full screen content with error : ";
    static constexpr const char* NOT_READY = "Interstitial ad is not ready yet.";

    static inline AdFlagCells m_flags;
    // The advertisement of the last load that delivered one (0: none); main thread.
    static inline engine::ads::AdId m_interstitialAd = 0;
    // The unit of the next load; the settings' interstitial unit when empty at the load.
    static inline std::string unitid;

    static bool m_onAdLoaded() { return m_flags.Has(AdFlagCells::loaded); }
    static bool m_onAdFailedToLoad() { return m_flags.Has(AdFlagCells::failedToLoad); }
    static bool m_onAdOpened() { return m_flags.Has(AdFlagCells::opened); }
    static bool m_onAdClosed() { return m_flags.Has(AdFlagCells::closed); }
    static bool m_onAdLeavingApplication() { return m_flags.Has(AdFlagCells::impression); }
    static std::optional<bool> m_status() { return m_flags.Status(); }

    // Destroys the advertisement held and loads a new one with a new, empty ad request.
    static void LoadLoadInterstitialAd();
    // Shows the advertisement when the service can; else the error line "not ready".
    static void ShowInterstitialAd();
    // An advertisement is held, the service can show it and the last load delivered it.
    static bool IsLoaded();
    // The advertisement of the current load has reached the main thread.
    static bool HasArrived() { return m_interstitialAd != 0 && m_arrivedGeneration == m_flags.Generation(); }
    static void RegisterEventHandlers(engine::ads::AdId ad, std::uint64_t generation);

    static void ResetStatics();

private:
    static inline std::uint64_t m_arrivedGeneration = 0;
};

/*
 * Holds one interstitial at a time and ties it to the load that brought it. LoadLoadInterstitialAd
 * begins a new generation, drops the old advertisement and passes the load to AdLoadHandoff; on
 * arrival the id and its generation are stored and the event handlers attached. The handlers carry
 * that generation, so events of a replaced advertisement leave the flags alone.
 */
#include "services/AdMobInterstitial2023.h"

#include "engine/Engine.h"
#include "framework/Debug.h"
#include "services/AdLoadHandoff.h"
#include "services/AdSettings.h"

namespace {

engine::ads::AdService& Service() { return engine::Engine::Current().ads(); }

}  // namespace

void AdMobInterstitial2023::LoadLoadInterstitialAd() {
    // The new generation comes before the old advertisement is destroyed, so an event raised by
    // the destruction already counts as out of date.
    const std::uint64_t generation = m_flags.BeginLoad();
    if (m_interstitialAd != 0) Service().Destroy(m_interstitialAd);
    m_interstitialAd = 0;
    // BeginLoad counts from 1, so 0 matches no load that was started.
    m_arrivedGeneration = 0;
    const std::string unit = unitid.empty() ? AdSettings::UnitId(engine::ads::AdFormat::interstitial) : unitid;
    AdLoadHandoff::Load(engine::ads::AdFormat::interstitial, unit, m_flags, generation, LOAD_ERROR,
                        [generation](engine::ads::AdId ad) {
                            m_interstitialAd = ad;
                            m_arrivedGeneration = generation;
                            RegisterEventHandlers(ad, generation);
                        });
}

void AdMobInterstitial2023::RegisterEventHandlers(engine::ads::AdId ad, std::uint64_t generation) {
    // The queue is looked up here, on the main thread, because the failure handler may run on
    // another one.
    engine::MainThreadQueue* main = &engine::Engine::Current().mainThread();
    engine::ads::AdEvents events;
    // A payment counts as closed: the show may end as soon as it is reported.
    events.paid = [generation](double, const std::string&) { m_flags.Set(generation, AdFlagCells::closed); };
    events.impression = [generation] { m_flags.Set(generation, AdFlagCells::impression); };
    events.clicked = [] {};
    events.opened = [generation] { m_flags.Set(generation, AdFlagCells::opened); };
    events.closed = [generation] { m_flags.Set(generation, AdFlagCells::closed); };
    events.failed = [generation, main](const std::string& error) {
        // No status is passed: a failure to open raises the flag but leaves Status() with the
        // outcome of the load itself.
        if (m_flags.Set(generation, AdFlagCells::failedToLoad))
            AdLoadHandoff::PostError(*main, m_flags, generation, OPEN_ERROR + error);
    };
    Service().SetEvents(ad, std::move(events));
}

void AdMobInterstitial2023::ShowInterstitialAd() {
    if (m_interstitialAd != 0 && Service().CanShow(m_interstitialAd)) {
        Service().Show(m_interstitialAd);
        return;
    }
    Debug::LogError(NOT_READY);
}

// The id can arrive on the main thread shortly before the status is set, so holding a showable
// advertisement is not enough; until the status is true the answer is false.
bool AdMobInterstitial2023::IsLoaded() {
    return m_interstitialAd != 0 && Service().CanShow(m_interstitialAd) &&
           m_flags.Status() == std::optional<bool>(true);
}

void AdMobInterstitial2023::ResetStatics() {
    m_flags.Reset();
    m_interstitialAd = 0;
    m_arrivedGeneration = 0;
    unitid.clear();
}

#include "services/AdMobReward2023.h"

#include "engine/Engine.h"
#include "framework/Debug.h"
#include "services/AdSettings.h"

namespace {

engine::ads::AdService& Service() { return engine::Engine::Current().ads(); }

// Hands the line to the error dialog on the main thread, while its load is still current.
void PostError(engine::MainThreadQueue& main, std::uint64_t generation, std::string line) {
    main.Post([generation, line = std::move(line)] {
        if (AdMobReward2023::m_flags.IsCurrent(generation)) Debug::LogError(line);
    });
}

}  // namespace

void AdMobReward2023::LoadRewardedAd() {
    engine::ads::AdService& service = Service();
    const std::uint64_t generation = m_flags.BeginLoad();
    if (m_rewardedAd != 0) service.Destroy(m_rewardedAd);
    m_rewardedAd = 0;
    m_arrivedGeneration = 0;
    const std::string unit = unitid.empty() ? AdSettings::UnitId(engine::ads::AdFormat::rewarded) : unitid;
    engine::MainThreadQueue* main = &engine::Engine::Current().mainThread();
    service.Load(engine::ads::AdFormat::rewarded, unit, service.CreateAdRequest(),
                 [generation, main](const engine::ads::LoadAnswer& answer) {
                     if (answer.ad == 0) {
                         if (m_flags.Set(generation, AdFlagCells::failedToLoad, false))
                             PostError(*main, generation, LOAD_ERROR + answer.error);
                         return;
                     }
                     // The advertisement first, so that it is on its way before the flag is seen.
                     main->Post([generation, ad = answer.ad] {
                         if (!m_flags.IsCurrent(generation)) {
                             if (engine::Engine::HasCurrent()) Service().Destroy(ad);  // an older load's
                             return;
                         }
                         m_rewardedAd = ad;
                         m_arrivedGeneration = generation;
                     });
                     m_flags.Set(generation, AdFlagCells::loaded, true);
                 });
}

void AdMobReward2023::RegisterEventHandlers(engine::ads::AdId ad, std::uint64_t generation) {
    engine::MainThreadQueue* main = &engine::Engine::Current().mainThread();
    engine::ads::AdEvents events;
    // A payment ends the wait for the close; only a positive one counts as the reward.
    events.paid = [generation](double value, const std::string&) {
        m_flags.Set(generation, AdFlagCells::closed | (value > 0.0 ? AdFlagCells::rewarded : 0));
    };
    events.impression = [generation] { m_flags.Set(generation, AdFlagCells::impression); };
    events.clicked = [] {};
    events.opened = [generation] { m_flags.Set(generation, AdFlagCells::opened); };
    events.closed = [generation] { m_flags.Set(generation, AdFlagCells::closed); };
    events.failed = [generation, main](const std::string& error) {
        if (m_flags.IsCurrent(generation)) PostError(*main, generation, OPEN_ERROR + error);
    };
    Service().SetEvents(ad, std::move(events));
}

void AdMobReward2023::Show() {
    if (m_rewardedAd == 0 || !Service().CanShow(m_rewardedAd)) return;
    const std::uint64_t generation = m_arrivedGeneration;
    RegisterEventHandlers(m_rewardedAd, generation);
    Service().Show(m_rewardedAd, [generation](int amount) {
        if (amount > 0) m_flags.Set(generation, AdFlagCells::rewarded);
    });
}

bool AdMobReward2023::IsLoaded() {
    return HasArrived() && Service().CanShow(m_rewardedAd) && m_flags.Status() == std::optional<bool>(true);
}

void AdMobReward2023::ResetStatics() {
    m_flags.Reset();
    m_rewardedAd = 0;
    m_arrivedGeneration = 0;
    unitid.clear();
}

/*
 * Holds one rewarded advertisement at a time and turns the service's answers into flags that the
 * caller polls. LoadRewardedAd opens a new generation in m_flags, and the later callbacks carry
 * the generation they were made with, so a late answer is not taken for the current one. Show
 * subscribes the events before it starts the play, and the play's outcome lands in the same flags.
 */
#include "services/AdMobReward2023.h"

#include "engine/Engine.h"
#include "services/AdLoadHandoff.h"
#include "services/AdSettings.h"

namespace {

engine::ads::AdService& Service() { return engine::Engine::Current().ads(); }

}  // namespace

void AdMobReward2023::LoadRewardedAd() {
    const std::uint64_t generation = m_flags.BeginLoad();
    // The new generation has begun by now, so an event that still comes from the old advertisement
    // belongs to an older load.
    if (m_rewardedAd != 0) Service().Destroy(m_rewardedAd);
    m_rewardedAd = 0;
    m_arrivedGeneration = 0;
    const std::string unit = unitid.empty() ? AdSettings::UnitId(engine::ads::AdFormat::rewarded) : unitid;
    AdLoadHandoff::Load(engine::ads::AdFormat::rewarded, unit, m_flags, generation, LOAD_ERROR,
                        [generation](engine::ads::AdId ad) {
                            m_rewardedAd = ad;
                            m_arrivedGeneration = generation;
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
        if (m_flags.IsCurrent(generation)) AdLoadHandoff::PostError(*main, m_flags, generation, OPEN_ERROR + error);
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
    // The loaded flag can be set before the posted advertisement reaches the main thread, so both
    // are asked. Right after LoadRewardedAd the id is 0, and the answer is false without a call to
    // the service.
    return HasArrived() && Service().CanShow(m_rewardedAd) && m_flags.Status() == std::optional<bool>(true);
}

void AdMobReward2023::ResetStatics() {
    m_flags.Reset();
    m_rewardedAd = 0;
    m_arrivedGeneration = 0;
    unitid.clear();
}

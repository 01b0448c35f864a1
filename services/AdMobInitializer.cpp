/*
 * Starts the advertisement service and owns the banner view. Start hands the service a callback
 * that publishes this component in V, and a shared token settles the race between that callback
 * and the destructor. m_bBannerOn records what was requested, while m_bannerViewValid tells
 * whether bannerView may be used; the two differ when the debug switch disables banners.
 */
#include "services/AdMobInitializer.h"

#include <thread>

#include "debug/DebugPrimary.h"
#include "engine/Engine.h"
#include "services/AdMobReward2023.h"
#include "services/AdSettings.h"

namespace {
using engine::ads::AdFormat;
using engine::ads::AdPosition;
}  // namespace

engine::ads::AdService& AdMobInitializer::Service() {
    m_usedService = true;
    return engine::Engine::Current().ads();
}

AdMobInitializer::~AdMobInitializer() {
    if (m_init) {
        int expected = InitToken::pending;
        // If the callback has not begun, cancelling the token stops it for good. If it is
        // publishing, the loop waits for its store to V, so that the clearing below comes after it
        // and V cannot be left pointing to a destroyed component.
        if (!m_init->state.compare_exchange_strong(expected, InitToken::cancelled))
            while (m_init->state.load() == InitToken::publishing) std::this_thread::yield();
    }
    AdMobInitializer* self = this;
    // V is cleared only if it still points here; another instance's publication stays.
    V.compare_exchange_strong(self, nullptr);
    if (m_bannerViewValid && bannerView != 0 && m_usedService && engine::Engine::HasCurrent())
        engine::Engine::Current().ads().DestroyBannerView(bannerView);
    m_bannerViewValid = false;
    bannerView = 0;
}

void AdMobInitializer::Start() {
    engine::ads::AdService& service = Service();
    AdSettings::ApplyToSimulator(service);
    m_init = std::make_shared<InitToken>();
    // The callback shares ownership of the token, so it can still read the state after the
    // component is gone; self is used only once pending has become publishing.
    service.Initialize([token = m_init, self = this] {
        int expected = InitToken::pending;
        if (!token->state.compare_exchange_strong(expected, InitToken::publishing)) return;
        V.store(self);
        token->state.store(InitToken::done);
    });
    m_bBannerOn = false;
    service.SetRequestConfiguration(engine::ads::RequestConfiguration{});
}

engine::ads::AdRequest AdMobInitializer::CreateAdRequest() {
    if (!m_save_adreq) m_save_adreq = Service().CreateAdRequest();
    return *m_save_adreq;
}

void AdMobInitializer::RequestBanner(bool bUpOrLow) {
    m_bBannerOn = true;
    // The request is noted before this return, so OnToggleBanner keeps alternating even though no
    // view is made.
    if (DebugPrimary::USE_DISABLE_BANNER().m_use()) return;
    engine::ads::AdService& service = Service();
    if (m_bannerViewValid && bannerView != 0) service.DestroyBannerView(bannerView);
    bannerView =
        service.CreateBannerView(AdSettings::UnitId(AdFormat::banner), bUpOrLow ? AdPosition::top : AdPosition::bottom);
    service.LoadBannerView(bannerView, CreateAdRequest());
    m_bannerViewValid = true;
}

void AdMobInitializer::DestroyBanner() {
    if (!DebugPrimary::USE_DISABLE_BANNER().m_use() && m_bannerViewValid && bannerView != 0)
        Service().DestroyBannerView(bannerView);
    m_bBannerOn = false;
    // bannerView keeps its old id; this flag is what stops a second destroy of it.
    m_bannerViewValid = false;
}

void AdMobInitializer::OnToggleBanner() {
    if (m_bBannerOn)
        DestroyBanner();
    else
        RequestBanner(false);
}

bool AdMobInitializer::IsLoaded() const { return AdMobReward2023::IsLoaded(); }

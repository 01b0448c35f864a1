#pragma once
// The start-up of the advertisement service, on the top-level node "AdMobInitializer" of the app
// scene (G::admobi finds it there), beside the banner request machine and the rewarded player.
// Start asks the service to initialise; its completion callback, which may come on another
// thread, publishes V (an atomic pointer), after which the interstitial and rewarded machines take
// requests. It owns the one banner view: RequestBanner makes a fresh one at the top or the bottom
// and loads it with the one reused ad request; DestroyBanner and the destructor take it away.
#include <atomic>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/ads/AdService.h"
#include "util/EnumInfo.h"

#define ADBANNEREVENT_VALUES(X) \
    X(OnAdLoaded, 0) X(OnAdFailedToLoad, 1) X(OnAdOpening, 2) X(OnAdClosed, 3) X(OnAdLeavingApplication, 4) X(none, 5)
ENUM_CLASS(AdBannerEvent, ADBANNEREVENT_VALUES);
ENUM_INFO(AdBannerEvent, ADBANNEREVENT_VALUES)

class AdMobInitializer : public engine::Component {
public:
    // Published by the service's initialisation callback; none until then.
    static inline std::atomic<AdMobInitializer*> V{nullptr};

    engine::ads::AdId bannerView = 0;
    bool m_bannerViewValid = false;
    bool m_bBannerOn = false;
    AdBannerEvent m_adBannerEvent = AdBannerEvent::none;
    std::optional<engine::ads::AdRequest> m_save_adreq;

    ~AdMobInitializer() override;
    void Start() override;

    // The one ad request, made on first use.
    engine::ads::AdRequest CreateAdRequest();
    // Destroys a live banner view and makes and loads a new one at the top (true) or the bottom.
    void RequestBanner(bool bUpOrLow);
    void DestroyBanner();
    // The banner view while it is live, else none (0).
    engine::ads::AdId m_bannerView() const { return m_bannerViewValid ? bannerView : 0; }
    // A rewarded advertisement is ready to play.
    bool IsLoaded() const;
    // The banner test screen's switch: destroys a requested banner, else requests one at the bottom.
    void OnToggleBanner();

private:
    // The initialisation callback's hold on this component: it publishes V only while the
    // component lives, and the destructor waits for a publish that has begun.
    struct InitToken {
        enum : int { pending, publishing, done, cancelled };
        std::atomic<int> state{pending};
    };
    std::shared_ptr<InitToken> m_init;
    bool m_usedService = false;
    engine::ads::AdService& Service();
};

#pragma once
// The mobile advertisement service as the platform offers it: initialise, ad requests, a banner
// view, and interstitial and rewarded advertisements with their events. Callbacks and events may
// come on another thread; whoever receives them hands their work to the main thread
// (engine::MainThreadQueue). No consent or privacy call: the game makes none.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::ads {

enum class AdFormat { banner, interstitial, rewarded };
enum class AdPosition { top, bottom };

// An advertisement or a banner view, numbered by the service; 0 is none.
using AdId = std::uint64_t;

// An empty ad request; the service numbers each one it creates.
struct AdRequest {
    std::uint64_t id = 0;
};

// The request configuration; the game hands the defaults.
struct RequestConfiguration {};

// The answer to a load: an advertisement, or the error's text.
struct LoadAnswer {
    AdId ad = 0;
    std::string error;
};

// The events of a loaded advertisement.
struct AdEvents {
    std::function<void(double value, const std::string& currency)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const std::string& error)> failed;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void Initialize(std::function<void()> done) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual AdRequest CreateAdRequest() = 0;

    // A banner view of the adaptive smart-banner size at the top or the bottom; the service shows
    // it once its ad has loaded.
    virtual AdId CreateBannerView(const std::string& unitId, AdPosition position) = 0;
    virtual void LoadBannerView(AdId view, const AdRequest& request) = 0;
    virtual void ShowBannerView(AdId view) = 0;
    virtual void HideBannerView(AdId view) = 0;
    virtual void SetBannerPosition(AdId view, AdPosition position) = 0;
    virtual void DestroyBannerView(AdId view) = 0;

    // Interstitial and rewarded advertisements.
    virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                      std::function<void(const LoadAnswer&)> done) = 0;
    virtual void SetEvents(AdId ad, AdEvents events) = 0;
    virtual bool CanShow(AdId ad) const = 0;
    // Shows the advertisement full screen; a rewarded one calls reward with the amount earned.
    virtual void Show(AdId ad, std::function<void(int amount)> reward = {}) = 0;
    virtual void Destroy(AdId ad) = 0;

    // The frame's real time, handed over by the engine once per frame.
    virtual void PublishTime(double realSeconds) = 0;
    // Blocks until every callback due by the published time has been delivered (a service without
    // timed callbacks returns at once).
    virtual void Settle() {}
};

// The height in screen pixels of the adaptive banner: with s the dots per inch over 160 and h the
// screen's height over s, s x 90 when h is above 720 or on a tablet, s x 50 above 400, else s x 32;
// a margin above 0 adds s x margin.
float SmartBannerHeight(float dpi, float screenHeightPx, bool tablet, float margin);

}  // namespace engine::ads

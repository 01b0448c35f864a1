#pragma once
// The least advertisement service, for a machine without an ad network. It answers as a network
// would, on its own worker thread: the initialisation after its delay; each load after its latency
// with the scripted outcome (an advertisement, an error text, or never); a shown advertisement's
// events (opened, impression, paid, closed by the close button or after a scripted time, failed,
// and a rewarded one's reward after the play time). Its times are the engine's real time, handed
// over once per frame (PublishTime); Settle waits until every callback due by then has been
// delivered, so a fake clock makes every answer land in a known frame.
//
// Outcomes come from per-call scripts (ScriptLoad, ScriptShow), in order, and else from the
// defaults (SetTimes). The full-screen advertisement and the banner strip are drawn by the
// presenter, on the main thread: work that a worker callback causes there goes through the
// main-thread queue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/ads/AdPresenter.h"
#include "engine/ads/AdService.h"

namespace engine::ads {

// The defaults of every call that has no script of its own, in seconds.
struct AdTimes {
    double initSeconds = 0.5;  // below 0: the initialisation never completes
    double loadSeconds = 0.5;
    double playSeconds = 5.0;       // until a rewarded advertisement pays its reward
    double autoCloseSeconds = 3.0;  // 0: only the close button closes
    // A rewarded advertisement waits for the player to close it, as the network's own do.
    double rewardedCloseSeconds = 0.0;  // 0: only the close button closes
    bool fill = true;               // false: every load answers the error "No fill."
};

struct LoadScript {
    enum class Outcome { ad, error, never };
    Outcome outcome = Outcome::ad;
    std::string error = "No fill.";
    double seconds = -1.0;  // below 0: the default latency
};

struct ShowScript {
    std::string failText;        // not empty: the show fails with this text and opens nothing
    double closeSeconds = -1.0;  // below 0: the default; 0: only the close button closes
    double paidSeconds = -1.0;   // below 0: no paid event
    double paidValue = 0.01;
    std::string paidCurrency = "USD";
};

// One load as the service saw it.
struct LoadRecord {
    AdFormat format = AdFormat::interstitial;
    std::string unitId;
    std::uint64_t requestId = 0;
    AdId ad = 0;  // the advertisement or view loaded
};

class AdSimulator : public AdService {
public:
    // main receives the drawing that worker callbacks cause; the presenter draws (none: nothing
    // is drawn).
    explicit AdSimulator(MainThreadQueue& main, std::unique_ptr<AdPresenter> presenter = nullptr);
    ~AdSimulator() override;
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    // Scripting. SetTimes marks the simulator as scripted, so the program's settings stay out.
    void SetTimes(const AdTimes& times);
    bool Scripted() const;
    AdTimes Times() const;
    void ScriptLoad(AdFormat format, LoadScript script);
    void ScriptShow(ShowScript script);
    // Publishing also waits for the due callbacks (the engine turns this on under a fake clock).
    void SetSettleOnPublish(bool b);

    // What the close button does: closes the advertisement on the screen.
    void PressClose();

    // Records.
    std::vector<LoadRecord> Loads() const;
    std::vector<AdId> Destroyed() const;
    // Banner views not destroyed, and the strip's state.
    int LiveBannerViews() const;
    bool StripDrawn() const;
    AdId Showing() const;
    double Now() const;

    // AdService.
    void Initialize(std::function<void()> done) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    AdRequest CreateAdRequest() override;
    AdId CreateBannerView(const std::string& unitId, AdPosition position) override;
    void LoadBannerView(AdId view, const AdRequest& request) override;
    void ShowBannerView(AdId view) override;
    void HideBannerView(AdId view) override;
    void SetBannerPosition(AdId view, AdPosition position) override;
    void DestroyBannerView(AdId view) override;
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request,
              std::function<void(const LoadAnswer&)> done) override;
    void SetEvents(AdId ad, AdEvents events) override;
    bool CanShow(AdId ad) const override;
    void Show(AdId ad, std::function<void(int amount)> reward = {}) override;
    void Destroy(AdId ad) override;
    void PublishTime(double realSeconds) override;
    void Settle() override;

private:
    struct Ad {
        AdFormat format = AdFormat::interstitial;
        bool loaded = false;
        bool used = false;
        bool destroyed = false;
        AdEvents events;
    };
    struct View {
        std::string unitId;
        AdPosition position = AdPosition::top;
        bool visible = true;
        bool loaded = false;
        bool destroyed = false;
        std::uint64_t loadGeneration = 0;
    };
    using Work = std::function<void()>;

    void Run();
    // Queues work for the worker, due `delay` seconds after the published time. Caller holds m_mutex.
    void ScheduleLocked(double delay, Work work);
    LoadScript NextLoadLocked(AdFormat format, const std::string& unitId);
    void Close(AdId ad, std::uint64_t showToken);
    void PostToMain(std::function<void()> fn);
    // Draws the strip of the newest live, loaded and visible view, or none. Main thread.
    void RedrawStrip();

    MainThreadQueue& m_main;
    std::unique_ptr<AdPresenter> m_presenter;
    // Posted drawing checks this, since the queue may outlive the simulator.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    bool m_stop = false;
    bool m_delivering = false;
    bool m_settleOnPublish = false;
    double m_now = 0.0;
    std::uint64_t m_sequence = 0;
    std::map<std::pair<double, std::uint64_t>, Work> m_due;

    AdTimes m_times;
    bool m_scripted = false;
    std::map<AdFormat, std::deque<LoadScript>> m_loadScripts;
    std::deque<ShowScript> m_showScripts;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_nextRequest = 1;
    std::map<AdId, Ad> m_ads;
    std::map<AdId, View> m_views;
    std::vector<LoadRecord> m_loads;
    std::vector<AdId> m_destroyed;
    AdId m_showing = 0;
    std::uint64_t m_showToken = 0;
    bool m_stripDrawn = false;

    std::thread m_worker;
};

}  // namespace engine::ads

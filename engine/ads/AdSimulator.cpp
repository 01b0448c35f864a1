/*
 * Plays the advertisement service without a network: calls record what was asked and put their
 * outcomes, scripted or taken from the set times, in a queue ordered by due time. The clock moves
 * only through PublishTime; a worker thread then runs what has come due, so load answers and
 * advertisement events arrive on that thread. Drawing goes through the presenter, reached from the
 * worker by PostToMain. One mutex guards the shared state and is released before any callback
 * runs, since callbacks may call the service again.
 */
#include "engine/ads/AdSimulator.h"

#include <optional>

namespace engine::ads {

namespace {
constexpr const char* kEmptyUnit = "Invalid ad unit id: empty.";
constexpr const char* kNotReady = "The ad is not ready to be shown.";
}  // namespace

AdSimulator::AdSimulator(MainThreadQueue& main, std::unique_ptr<AdPresenter> presenter)
    : m_main(main), m_presenter(std::move(presenter)) {
    m_worker = std::thread([this] { Run(); });
}

AdSimulator::~AdSimulator() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joining comes before the flag falls, so no work is running by then; work still queued is
    // dropped, and functions already posted to the main thread find the flag false and do nothing.
    m_worker.join();
    *m_alive = false;
}

void AdSimulator::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (!m_due.empty() && m_due.begin()->first.first <= m_now); });
        if (m_stop) return;
        Work work = std::move(m_due.begin()->second);
        m_due.erase(m_due.begin());
        // Set before the lock is released: the work has already left the queue, and without this
        // Settle would return while it still runs.
        m_delivering = true;
        lock.unlock();
        work();
        lock.lock();
        m_delivering = false;
        m_settled.notify_all();
    }
}

void AdSimulator::ScheduleLocked(double delay, Work work) {
    // The sequence number breaks ties, so work due at the same time runs in the order it was
    // scheduled. At time 10 a delay of 2.5 is due at 12.5; a negative delay counts as 0. The
    // caller holds the mutex.
    m_due.emplace(std::make_pair(m_now + (delay > 0.0 ? delay : 0.0), m_sequence++), std::move(work));
    m_wake.notify_all();
}

void AdSimulator::PublishTime(double realSeconds) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An earlier time is ignored, so the clock never runs backwards.
        if (realSeconds > m_now) m_now = realSeconds;
    }
    m_wake.notify_all();
    bool settle = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        settle = m_settleOnPublish;
    }
    // Called with the mutex free, because Settle locks it itself.
    if (settle) Settle();
}

void AdSimulator::Settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Not to be called from work on the worker: m_delivering stays true until that work returns,
    // so the wait could not end. Functions posted to the main thread are not waited for.
    m_settled.wait(
        lock, [this] { return m_stop || (!m_delivering && (m_due.empty() || m_due.begin()->first.first > m_now)); });
}

void AdSimulator::PostToMain(std::function<void()> fn) {
    std::weak_ptr<bool> alive = m_alive;
    m_main.Post([alive, fn = std::move(fn)] {
        const auto a = alive.lock();
        if (a && *a) fn();
    });
}

// ---- scripting and records ----

void AdSimulator::SetTimes(const AdTimes& times) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_times = times;
    m_scripted = true;
}

bool AdSimulator::Scripted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scripted;
}

AdTimes AdSimulator::Times() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_times;
}

void AdSimulator::ScriptLoad(AdFormat format, LoadScript script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loadScripts[format].push_back(std::move(script));
}

void AdSimulator::ScriptShow(ShowScript script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_showScripts.push_back(std::move(script));
}

void AdSimulator::SetSettleOnPublish(bool b) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settleOnPublish = b;
}

std::vector<LoadRecord> AdSimulator::Loads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loads;
}

std::vector<AdId> AdSimulator::Destroyed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_destroyed;
}

int AdSimulator::LiveBannerViews() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    // Destroyed views stay in the map with a mark, so its size would count too many. Hidden and
    // unloaded views do count.
    for (const auto& [id, v] : m_views) n += v.destroyed ? 0 : 1;
    return n;
}

bool AdSimulator::StripDrawn() const { return m_stripDrawn; }

AdId AdSimulator::Showing() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_showing;
}

double AdSimulator::Now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

LoadScript AdSimulator::NextLoadLocked(AdFormat format, const std::string& unitId) {
    LoadScript s;
    auto& scripts = m_loadScripts[format];
    // A script queued for the format wins over the default outcome, and each load uses up one,
    // even when the empty unit id below turns it into an error.
    if (!scripts.empty()) {
        s = std::move(scripts.front());
        scripts.pop_front();
    } else if (!m_times.fill) {
        s.outcome = LoadScript::Outcome::error;
    }
    if (s.seconds < 0.0) s.seconds = m_times.loadSeconds;
    if (unitId.empty()) {
        s.outcome = LoadScript::Outcome::error;
        s.error = kEmptyUnit;
    }
    return s;
}

// ---- the service ----

void AdSimulator::Initialize(std::function<void()> done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative initSeconds means that done is never called.
    if (m_times.initSeconds < 0.0 || !done) return;
    ScheduleLocked(m_times.initSeconds, std::move(done));
}

void AdSimulator::SetRequestConfiguration(const RequestConfiguration&) {}

AdRequest AdSimulator::CreateAdRequest() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return AdRequest{m_nextRequest++};
}

AdId AdSimulator::CreateBannerView(const std::string& unitId, AdPosition position) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Views and advertisements draw from one counter, so an id in m_destroyed belongs to only one
    // of them.
    const AdId id = m_nextId++;
    m_views[id] = View{unitId, position};
    return id;
}

void AdSimulator::LoadBannerView(AdId view, const AdRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_views.find(view);
    if (it == m_views.end() || it->second.destroyed) return;
    const LoadScript s = NextLoadLocked(AdFormat::banner, it->second.unitId);
    m_loads.push_back(LoadRecord{AdFormat::banner, it->second.unitId, request.id, view});
    // Raised by each load, a failing one too, so an earlier load still waiting finds another
    // number when it comes due and is dropped. A view that has already loaded stays loaded
    // meanwhile.
    const std::uint64_t generation = ++it->second.loadGeneration;
    if (s.outcome != LoadScript::Outcome::ad) return;  // a banner that fails is simply not drawn
    ScheduleLocked(s.seconds, [this, view, generation] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto v = m_views.find(view);
            if (v == m_views.end() || v->second.destroyed || v->second.loadGeneration != generation) return;
            v->second.loaded = true;
        }
        PostToMain([this] { RedrawStrip(); });
    });
}

void AdSimulator::ShowBannerView(AdId view) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_views.find(view); it != m_views.end()) it->second.visible = true;
    }
    RedrawStrip();
}

void AdSimulator::HideBannerView(AdId view) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_views.find(view); it != m_views.end()) it->second.visible = false;
    }
    RedrawStrip();
}

void AdSimulator::SetBannerPosition(AdId view, AdPosition position) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_views.find(view); it != m_views.end()) it->second.position = position;
    }
    RedrawStrip();
}

void AdSimulator::DestroyBannerView(AdId view) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_views.find(view);
        if (it == m_views.end() || it->second.destroyed) return;
        it->second.destroyed = true;
        m_destroyed.push_back(view);
    }
    RedrawStrip();
}

void AdSimulator::RedrawStrip() {
    std::optional<AdPosition> drawn;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids grow, so the walk starts at the newest view, and the first one not destroyed decides
        // alone. With views 3 and 5 alive and 5 hidden, no strip is drawn, even if 3 is loaded.
        for (auto it = m_views.rbegin(); it != m_views.rend(); ++it) {
            const View& v = it->second;
            if (v.destroyed) continue;
            if (v.loaded && v.visible) drawn = v.position;
            break;
        }
    }
    m_stripDrawn = drawn.has_value();
    if (!m_presenter) return;
    if (drawn)
        m_presenter->ShowStrip(*drawn);
    else
        m_presenter->HideStrip();
}

void AdSimulator::Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                       std::function<void(const LoadAnswer&)> done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const LoadScript s = NextLoadLocked(format, unitId);
    AdId id = 0;
    if (s.outcome == LoadScript::Outcome::ad) {
        id = m_nextId++;
        // The advertisement gets its id at the request, but CanShow refuses it until the answer is
        // due.
        m_ads[id] = Ad{format};
    }
    m_loads.push_back(LoadRecord{format, unitId, request.id, id});
    // Without done nothing is scheduled, so such an advertisement stays unloaded.
    if (s.outcome == LoadScript::Outcome::never || !done) return;
    if (s.outcome == LoadScript::Outcome::error) {
        ScheduleLocked(s.seconds, [done, error = s.error] { done(LoadAnswer{0, error}); });
        return;
    }
    ScheduleLocked(s.seconds, [this, done, id] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set before done runs, so that done already sees CanShow return true.
            m_ads[id].loaded = true;
        }
        done(LoadAnswer{id, ""});
    });
}

void AdSimulator::SetEvents(AdId ad, AdEvents events) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_ads.find(ad); it != m_ads.end()) it->second.events = std::move(events);
}

bool AdSimulator::CanShow(AdId ad) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_ads.find(ad);
    // An advertisement already on the screen is not considered here, so Show can still answer with
    // the failed event after this returned true.
    return it != m_ads.end() && it->second.loaded && !it->second.used && !it->second.destroyed;
}

void AdSimulator::Show(AdId ad, std::function<void(int amount)> reward) {
    ShowScript s;
    std::uint64_t token = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_ads.find(ad);
        if (it == m_ads.end()) return;
        Ad& a = it->second;
        // The script is used up even if the show is refused just below; only an unknown id leaves
        // it in the queue.
        if (!m_showScripts.empty()) {
            s = std::move(m_showScripts.front());
            m_showScripts.pop_front();
        }
        // The scheduled events keep the handlers set at this moment; Close reads them afresh, so a
        // later SetEvents changes only the closed event.
        const AdEvents events = a.events;
        if (!a.loaded || a.used || a.destroyed || m_showing != 0) {
            if (events.failed) ScheduleLocked(0.0, [events] { events.failed(kNotReady); });
            return;
        }
        // Marked before the scripted failure, so an advertisement that failed to show cannot be
        // tried again.
        a.used = true;
        if (!s.failText.empty()) {
            if (events.failed) ScheduleLocked(0.0, [events, text = s.failText] { events.failed(text); });
            return;
        }
        m_showing = ad;
        token = ++m_showToken;
        ScheduleLocked(0.0, [events] {
            if (events.opened) events.opened();
            if (events.impression) events.impression();
        });
        // A negative paidSeconds means no paid event. Closing early does not cancel one already
        // scheduled.
        if (s.paidSeconds >= 0.0 && events.paid)
            ScheduleLocked(s.paidSeconds,
                           [events, value = s.paidValue, currency = s.paidCurrency] { events.paid(value, currency); });
        // Scheduled ahead of the timed close, so with both due at 5 seconds the reward comes
        // first; a close at 4 forfeits it.
        if (a.format == AdFormat::rewarded && reward)
            ScheduleLocked(m_times.playSeconds, [this, reward, ad, token] {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_showing != ad || m_showToken != token) return;  // closed before the end
                }
                reward(1);
            });
        const double byDefault = a.format == AdFormat::rewarded ? m_times.rewardedCloseSeconds : m_times.autoCloseSeconds;
        // A negative script value takes the format's default. If the result is 0 or less, the
        // advertisement stays until its close button is pressed.
        const double close = s.closeSeconds < 0.0 ? byDefault : s.closeSeconds;
        if (close > 0.0) ScheduleLocked(close, [this, ad, token] { Close(ad, token); });
    }
    if (m_presenter) m_presenter->ShowFull([this] { PressClose(); });
}

void AdSimulator::PressClose() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_showing == 0) return;
    const AdId ad = m_showing;
    const std::uint64_t token = m_showToken;
    // Queued, so the closed event comes on the worker here too. Two quick presses queue two closes
    // with the same token, and the second finds nothing showing.
    ScheduleLocked(0.0, [this, ad, token] { Close(ad, token); });
}

// On the worker: the closed event once per show, then the panel goes on the main thread.
void AdSimulator::Close(AdId ad, std::uint64_t showToken) {
    AdEvents events;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_showing != ad || m_showToken != showToken) return;
        // Cleared before the closed event, so a Show made in answer to it is not refused.
        m_showing = 0;
        events = m_ads[ad].events;
    }
    if (events.closed) events.closed();
    PostToMain([this, showToken] {
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Another show may have begun before the main thread got here; hiding then would take
            // away the new panel.
            again = m_showing != 0 && m_showToken != showToken;
        }
        if (!again && m_presenter) m_presenter->HideFull();
    });
}

void AdSimulator::Destroy(AdId ad) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || it->second.destroyed) return;
    // Only marks the entry: an advertisement on the screen stays there, and Close still finds its
    // events.
    it->second.destroyed = true;
    m_destroyed.push_back(ad);
}

}  // namespace engine::ads

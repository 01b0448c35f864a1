// The simulated advertisement service on its own: answers on its worker thread at their time,
// scripted outcomes, the banner strip drawn once loaded, a shown advertisement's events, its close
// button and the records of loads and destroys.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/ads/AdSimulator.h"

namespace {

using namespace engine::ads;

// Writes down what the service draws.
class RecordingPresenter : public AdPresenter {
public:
    // What is on screen at the moment. An empty strip means that no banner is drawn, and close
    // holds the callback of the last full-screen advertisement, which a test calls to press its
    // button.
    struct Seen {
        bool full = false;
        std::optional<AdPosition> strip;
        std::function<void()> close;
    };
    // Keeps a plain pointer: the fixture owns the record and declares it before the simulator that
    // owns this presenter, so the record is destroyed after it.
    explicit RecordingPresenter(Seen* seen) : m_seen(seen) {}
    void ShowFull(std::function<void()> onClose) override {
        m_seen->full = true;
        m_seen->close = std::move(onClose);
    }
    // Leaves the close callback in place, so a test can tell the drawing from the button.
    void HideFull() override { m_seen->full = false; }
    void ShowStrip(AdPosition p) override { m_seen->strip = p; }
    void HideStrip() override { m_seen->strip.reset(); }

private:
    Seen* m_seen;
};

// The events a callback saw, with the time published when it ran and whether it ran off the
// main thread.
struct Heard {
    std::mutex m;
    std::vector<std::string> events;
    // Starts true and turns false for good at the first event on the main thread. It is also true
    // when nothing was heard, so it only means something beside a check that events came.
    bool offThread = true;
    void Add(const std::string& e) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(e);
        if (std::this_thread::get_id() == main) offThread = false;
    }
    // Hands over the events so far and starts afresh, so each check sees only what came since the
    // last one. The clear matters because a moved-from vector has no guaranteed content.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(m);
        auto out = std::move(events);
        events.clear();
        return out;
    }
    // Taken when the object is constructed, which the fixture does on the test's own thread.
    std::thread::id main = std::this_thread::get_id();
};

class Simulator : public ::testing::Test {
protected:
    // Sets the times that the tests count with: 2 s for start-up, 1 s for a load, 4 s of play. The
    // automatic close is 0, so a shown advertisement stays until its button is pressed unless a
    // script gives it a time.
    void SetUp() override {
        sim = std::make_unique<AdSimulator>(queue, std::make_unique<RecordingPresenter>(&seen));
        AdTimes t;
        t.initSeconds = 2.0;
        t.loadSeconds = 1.0;
        t.playSeconds = 4.0;
        t.autoCloseSeconds = 0.0;
        sim->SetTimes(t);
    }
    // Publishes the time, waits for the due callbacks and drains the main-thread queue.
    void At(double seconds) {
        // The order matters. Publishing makes callbacks due, Settle waits until the worker has run
        // them, and only then does the queue hold the drawing they posted. Draining earlier could
        // leave that drawing for a later call.
        sim->PublishTime(seconds);
        sim->Settle();
        queue.Drain();
    }
    AdEvents Listen() {
        AdEvents e;
        e.paid = [this](double v, const std::string& c) {
            // Cuts the number's text to four characters, so 0.25, printed as 0.250000, is heard as
            // "paid 0.25 JPY".
            heard.Add("paid " + std::to_string(v).substr(0, 4) + " " + c);
        };
        e.impression = [this] { heard.Add("impression"); };
        e.opened = [this] { heard.Add("opened"); };
        e.closed = [this] { heard.Add("closed"); };
        e.failed = [this](const std::string& s) { heard.Add("failed " + s); };
        return e;
    }
    // Loads an interstitial for the unit and returns the answer, after the time passes.
    std::optional<LoadAnswer> LoadAt(double now, AdFormat f, const std::string& unit, double wait) {
        // Shared with the callback, so an answer that comes after this function has returned still
        // has a valid place to be written.
        auto answer = std::make_shared<std::optional<LoadAnswer>>();
        sim->Load(f, unit, sim->CreateAdRequest(), [this, answer](const LoadAnswer& a) {
            heard.Add("answer");
            *answer = a;
        });
        // Only the end time is published. The start is not published before the load, so the
        // caller's clock should not be behind by more than it means to be.
        At(now + wait);
        return *answer;
    }

    engine::MainThreadQueue queue;
    RecordingPresenter::Seen seen;
    std::unique_ptr<AdSimulator> sim;
    Heard heard;
};

TEST_F(Simulator, TheStartUpCompletesOnTheWorkerAfterItsDelay) {
    // Written on the worker thread and read on the test's thread, hence atomic.
    std::atomic<bool> done{false};
    sim->Initialize([&] {
        heard.Add("init");
        done = true;
    });
    At(1.9);
    EXPECT_FALSE(done);
    At(2.0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(heard.offThread);
}

// Runs the cases on one clock that only moves forward: they start at 0, 2.0, 3.2 and 5.2 s. Each
// is checked 0.05 s before its time and again at its time.
TEST_F(Simulator, LoadsAnswerWithTheirScriptedOutcomeAtTheirTime) {
    struct Case {
        const char* name;
        std::optional<LoadScript> script;
        std::string unit;
        double wait;
        std::optional<std::string> error;  // none: an advertisement; "-" none at all
    };
    const std::vector<Case> cases = {
        {"the default fill", std::nullopt, "unit", 1.0, std::nullopt},
        {"a scripted error", LoadScript{LoadScript::Outcome::error, "Network error.", 0.2}, "unit", 0.2,
         std::string("Network error.")},
        {"an empty unit", std::nullopt, "", 1.0, std::string("Invalid ad unit id: empty.")},
        {"never", LoadScript{LoadScript::Outcome::never}, "unit", 60.0, std::string("-")},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A script serves a single load. The empty-unit case relies on that: with the 0.2 s script
        // before it still in force, it would answer too early.
        if (c.script) sim->ScriptLoad(AdFormat::interstitial, *c.script);
        // Publishes the start first, so that the load's delay is counted from this case's own
        // beginning.
        At(now);
        auto answer = std::make_shared<std::optional<LoadAnswer>>();
        sim->Load(AdFormat::interstitial, c.unit, sim->CreateAdRequest(), [this, answer](const LoadAnswer& a) {
            heard.Add("answer");
            *answer = a;
        });
        At(now + c.wait - 0.05);
        EXPECT_FALSE(*answer) << "not before its time";
        At(now + c.wait);
        // "-" stands for no answer at all, which is checked after a full 60 s, as opposed to an
        // answer that carries an error.
        if (c.error == std::optional<std::string>("-")) {
            EXPECT_FALSE(*answer);
        } else {
            ASSERT_TRUE(*answer);
            // An answer holds an advertisement exactly when no error is expected.
            EXPECT_EQ((*answer)->ad != 0, !c.error);
            EXPECT_EQ((*answer)->error, c.error.value_or(""));
        }
        now += c.wait + 1.0;
    }
    // Each load is recorded with its unit; the ones that delivered carry their advertisement.
    const auto loads = sim->Loads();
    // The load that never answered is counted as well, since a load is recorded whether or not an
    // answer comes.
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].unitId, "unit");
    EXPECT_NE(loads[0].ad, 0u);
    EXPECT_EQ(loads[1].ad, 0u);
    EXPECT_EQ(loads[2].unitId, "");
    EXPECT_TRUE(heard.offThread);
}

TEST_F(Simulator, AnErrorAnswerCarriesItsText) {
    sim->ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::error, "No fill.", 0.5});
    const auto a = LoadAt(0.0, AdFormat::rewarded, "unit", 0.5);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ad, 0u);
    EXPECT_EQ(a->error, "No fill.");
    const auto b = LoadAt(1.0, AdFormat::rewarded, "", 1.0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->error, "Invalid ad unit id: empty.");
}

TEST_F(Simulator, AShownAdvertisementOpensPaysAndClosesByItsButton) {
    const auto a = LoadAt(0.0, AdFormat::interstitial, "unit", 1.0);
    ASSERT_TRUE(a && a->ad);
    // Drops the "answer" event of the load, so the lists below hold only the show's events.
    heard.Take();
    sim->SetEvents(a->ad, Listen());
    // No error text, no automatic close, and a payment of 0.25 JPY after 2 s. Shown at 1 s, the
    // advertisement therefore pays at 3 s.
    sim->ScriptShow(ShowScript{"", 0.0, 2.0, 0.25, "JPY"});
    ASSERT_TRUE(sim->CanShow(a->ad));
    sim->Show(a->ad);
    EXPECT_TRUE(seen.full) << "drawn at once, on the main thread";
    EXPECT_FALSE(sim->CanShow(a->ad)) << "an advertisement shows once";
    // Publishes the same time again, only to let the worker deliver the events of the show.
    At(1.0);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"opened", "impression"}));
    At(3.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"paid 0.25 JPY"});
    At(60.0);
    EXPECT_TRUE(heard.Take().empty()) << "0: only the button closes";
    ASSERT_TRUE(seen.close);
    seen.close();  // the close button
    At(60.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"closed"});
    EXPECT_FALSE(seen.full);
    EXPECT_EQ(sim->Showing(), 0u);
    // Nothing is showing any more, so a second press must not report another close.
    sim->PressClose();
    At(61.0);
    EXPECT_TRUE(heard.Take().empty()) << "closed once";
}

TEST_F(Simulator, ScriptedEndsOfAShow) {
    // Closed after its time; a rewarded one pays its reward after the play time; a failed one
    // opens nothing.
    auto a = LoadAt(0.0, AdFormat::rewarded, "unit", 1.0);
    sim->SetEvents(a->ad, Listen());
    // Closes 5 s after the show. Shown at 1 s, it pays its reward at 1 + 4 = 5 s, when the play
    // time is over, and closes at 1 + 5 = 6 s.
    sim->ScriptShow(ShowScript{"", 5.0});
    sim->Show(a->ad, [this](int amount) { heard.Add("reward " + std::to_string(amount)); });
    At(1.0);
    heard.Take();
    At(4.9);
    EXPECT_TRUE(heard.Take().empty());
    At(5.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"reward 1"});
    At(6.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"closed"});
    EXPECT_FALSE(seen.full);

    auto b = LoadAt(10.0, AdFormat::interstitial, "unit", 1.0);
    heard.Take();
    sim->SetEvents(b->ad, Listen());
    // An error text makes the show fail: the text arrives in the failed event and nothing is
    // drawn.
    sim->ScriptShow(ShowScript{"Ad failed to show."});
    sim->Show(b->ad);
    At(12.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"failed Ad failed to show."});
    EXPECT_FALSE(seen.full);
    // The failed attempt has used the advertisement up, so showing it again gives a different
    // error.
    sim->Show(b->ad);
    At(13.0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"failed The ad is not ready to be shown."});

    sim->Destroy(a->ad);
    // Destroying twice is harmless and is recorded once.
    sim->Destroy(a->ad);
    EXPECT_EQ(sim->Destroyed(), std::vector<AdId>{a->ad});
}

TEST_F(Simulator, TheBannerStripIsDrawnOnceItsLoadHasAnswered) {
    const AdRequest req = sim->CreateAdRequest();
    const AdId view = sim->CreateBannerView("banner", AdPosition::top);
    sim->LoadBannerView(view, req);
    At(0.9);
    EXPECT_FALSE(seen.strip);
    At(1.0);
    EXPECT_EQ(seen.strip, std::optional<AdPosition>(AdPosition::top));
    // Once the banner is loaded, moving, hiding and showing it reach the presenter inside the
    // call, with no time published between them.
    sim->SetBannerPosition(view, AdPosition::bottom);
    EXPECT_EQ(seen.strip, std::optional<AdPosition>(AdPosition::bottom));
    sim->HideBannerView(view);
    EXPECT_FALSE(seen.strip);
    sim->ShowBannerView(view);
    EXPECT_TRUE(seen.strip);
    sim->DestroyBannerView(view);
    EXPECT_FALSE(seen.strip);
    EXPECT_EQ(sim->LiveBannerViews(), 0);

    // A view destroyed before its load answers is never drawn; an empty unit never loads.
    const AdId second = sim->CreateBannerView("banner", AdPosition::top);
    sim->LoadBannerView(second, req);
    sim->DestroyBannerView(second);
    const AdId third = sim->CreateBannerView("", AdPosition::top);
    sim->LoadBannerView(third, req);
    At(5.0);
    EXPECT_FALSE(seen.strip);
    // The third view is still alive, so it is missing here, yet its load appears among the three
    // recorded below.
    EXPECT_EQ(sim->Destroyed(), (std::vector<AdId>{view, second}));
    const auto loads = sim->Loads();
    ASSERT_EQ(loads.size(), 3u);
    for (const auto& l : loads) EXPECT_EQ(l.requestId, req.id);
}

// Closures the worker posts do nothing once the simulator is gone.
TEST_F(Simulator, DrawingPostedAfterTheSimulatorIsGoneIsDropped) {
    const AdId view = sim->CreateBannerView("banner", AdPosition::top);
    sim->LoadBannerView(view, sim->CreateAdRequest());
    // Publishes and settles without draining, unlike At, so the drawing stays in the queue while
    // the simulator is destroyed. Draining before the reset would draw the strip and test nothing.
    sim->PublishTime(1.0);
    sim->Settle();
    ASSERT_EQ(queue.Pending(), 1u);
    sim.reset();
    queue.Drain();
    EXPECT_FALSE(seen.strip);
}

}  // namespace

// The advertisement service's threads under ThreadSanitizer (build/tsan, run by scripts/test.sh):
// the simulator's worker delivers loads and events while the main thread runs frames, drains the
// main-thread queue and reads the wrappers' flag cells, for the interstitial and the rewarded
// formats. It links without the game library, so the
// wrapper's part is written out here as the game's wrappers do it: the callbacks touch only the
// flag cells and post the rest.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/ads/AdSimulator.h"
#include "services/AdFlagCells.h"

namespace {

using namespace engine::ads;

// The main-thread side of one full-screen advertisement wrapper.
struct Wrapper {
    AdFlagCells flags;
    AdId ad = 0;                // main thread only
    std::uint64_t arrived = 0;  // the generation whose advertisement arrived
    int dropped = 0;            // advertisements of older loads, dropped on arrival
    int errors = 0;             // error lines that reached the main thread

    void Load(AdSimulator& sim, engine::MainThreadQueue& main, AdFormat format = AdFormat::interstitial) {
        const std::uint64_t generation = flags.BeginLoad();
        if (ad != 0) sim.Destroy(ad);
        ad = 0;
        sim.Load(format, "unit", sim.CreateAdRequest(), [this, &main, generation](const LoadAnswer& a) {
            if (a.ad == 0) {
                if (flags.Set(generation, AdFlagCells::failedToLoad, false))
                    main.Post([this, generation] { errors += flags.IsCurrent(generation) ? 1 : 0; });
                return;
            }
            main.Post([this, generation, id = a.ad] {
                if (!flags.IsCurrent(generation)) {
                    ++dropped;
                    return;
                }
                ad = id;
                arrived = generation;
            });
            flags.Set(generation, AdFlagCells::loaded, true);
        });
    }
    AdEvents Events(std::uint64_t generation) {
        AdEvents e;
        e.opened = [this, generation] { flags.Set(generation, AdFlagCells::opened); };
        e.impression = [this, generation] { flags.Set(generation, AdFlagCells::impression); };
        e.paid = [this, generation](double, const std::string&) { flags.Set(generation, AdFlagCells::closed); };
        e.closed = [this, generation] { flags.Set(generation, AdFlagCells::closed); };
        e.failed = [this, generation](const std::string&) { flags.Set(generation, AdFlagCells::failedToLoad); };
        return e;
    }
};

// Many loads and shows with short latencies while the frames run unpaced: the worker's callbacks
// race every frame's reads, drains and new loads.
TEST(AdThreads, LoadsAndShowsRacingTheFrames) {
    engine::MainThreadQueue main;
    auto sim = std::make_unique<AdSimulator>(main);
    AdTimes t;
    t.initSeconds = 0.0;
    t.loadSeconds = 0.004;
    t.autoCloseSeconds = 0.006;
    sim->SetTimes(t);
    std::atomic<bool> started{false};
    sim->Initialize([&] { started = true; });
    Wrapper w;
    int shows = 0, loads = 0;
    double now = 0.0;
    for (int frame = 0; frame < 6000; ++frame) {
        main.Drain();
        if (frame % 7 == 0) {
            sim->ScriptLoad(AdFormat::interstitial,
                            LoadScript{frame % 21 == 0 ? LoadScript::Outcome::error : LoadScript::Outcome::ad});
            w.Load(*sim, main);
            ++loads;
        }
        if (w.ad != 0 && w.arrived == w.flags.Generation() && w.flags.Has(AdFlagCells::loaded) && sim->CanShow(w.ad)) {
            sim->SetEvents(w.ad, w.Events(w.arrived));
            w.flags.Clear(AdFlagCells::opened | AdFlagCells::closed | AdFlagCells::impression);
            sim->Show(w.ad);
            ++shows;
        }
        if (frame % 5 == 0) sim->PressClose();
        if (frame % 97 == 0) sim->Settle();
        now += 0.001;
        sim->PublishTime(now);
    }
    sim->PublishTime(now + 1.0);
    sim->Settle();
    main.Drain();
    EXPECT_TRUE(started);
    EXPECT_GT(shows, 0);
    EXPECT_EQ(static_cast<int>(sim->Loads().size()), loads);
    sim.reset();
    main.Drain();  // what the simulator posted after it went does nothing
}

// The rewarded wrapper's part: the reward callback and a payment of positive value set the
// rewarded flag, a payment ends the wait like a close, and the main thread clears the play's
// flags before each show and reads them every frame while the worker writes them.
TEST(AdThreads, RewardedShowsRacingTheFrames) {
    engine::MainThreadQueue main;
    auto sim = std::make_unique<AdSimulator>(main);
    AdTimes t;
    t.initSeconds = 0.0;
    t.loadSeconds = 0.003;
    t.playSeconds = 0.004;
    t.rewardedCloseSeconds = 0.007;
    sim->SetTimes(t);
    Wrapper w;
    int shows = 0, rewarded = 0;
    double now = 0.0;
    const std::uint64_t play = AdFlagCells::opened | AdFlagCells::closed | AdFlagCells::rewarded;
    for (int frame = 0; frame < 6000; ++frame) {
        main.Drain();
        if (w.flags.Has(AdFlagCells::closed) && w.flags.Has(AdFlagCells::rewarded)) ++rewarded;
        if (frame % 9 == 0) {
            sim->ScriptLoad(AdFormat::rewarded,
                            LoadScript{frame % 27 == 0 ? LoadScript::Outcome::error : LoadScript::Outcome::ad});
            w.Load(*sim, main, AdFormat::rewarded);
        }
        if (w.ad != 0 && w.arrived == w.flags.Generation() && w.flags.Status() == std::optional<bool>(true) &&
            sim->CanShow(w.ad)) {
            const std::uint64_t g = w.arrived;
            AdEvents e = w.Events(g);
            e.paid = [&w, g](double value, const std::string&) {
                w.flags.Set(g, AdFlagCells::closed | (value > 0.0 ? AdFlagCells::rewarded : 0));
            };
            sim->SetEvents(w.ad, std::move(e));
            w.flags.Clear(play);
            if (frame % 2 == 0) sim->ScriptShow(ShowScript{"", -1.0, 0.002, frame % 4 == 0 ? 0.01 : 0.0});
            sim->Show(w.ad, [&w, g](int amount) {
                if (amount > 0) w.flags.Set(g, AdFlagCells::rewarded);
            });
            ++shows;
        }
        if (frame % 11 == 0) sim->PressClose();
        now += 0.001;
        sim->PublishTime(now);
    }
    sim->PublishTime(now + 1.0);
    sim->Settle();
    main.Drain();
    EXPECT_GT(shows, 0);
    EXPECT_GT(rewarded, 0);
    sim.reset();
    main.Drain();
}

// Banner views made, loaded and destroyed while their loads answer on the worker and post the
// strip's drawing.
TEST(AdThreads, BannerViewsRacingTheirLoads) {
    engine::MainThreadQueue main;
    AdSimulator sim(main);
    AdTimes t;
    t.loadSeconds = 0.002;
    sim.SetTimes(t);
    const AdRequest req = sim.CreateAdRequest();
    AdId view = 0;
    double now = 0.0;
    for (int frame = 0; frame < 4000; ++frame) {
        main.Drain();
        if (frame % 3 == 0) {
            if (view != 0) sim.DestroyBannerView(view);
            view = sim.CreateBannerView("banner", frame % 2 ? AdPosition::top : AdPosition::bottom);
            sim.LoadBannerView(view, req);
        }
        if (frame % 11 == 0) sim.HideBannerView(view);
        if (frame % 13 == 0) sim.ShowBannerView(view);
        now += 0.001;
        sim.PublishTime(now);
    }
    sim.PublishTime(now + 1.0);
    sim.Settle();
    main.Drain();
    EXPECT_EQ(sim.LiveBannerViews(), 1);
}

// The flag cells under writers of an old and a new generation at once: only the current one's
// flags stick.
TEST(AdThreads, FlagCellsDropTheWritesOfAnOlderLoad) {
    AdFlagCells cells;
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> current{cells.BeginLoad()};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&, i] {
            while (!stop) {
                const std::uint64_t g = current.load();
                cells.Set(g - (i % 2), AdFlagCells::loaded | AdFlagCells::opened, i % 2 == 0);
            }
        });
    for (int round = 0; round < 20000; ++round) {
        current = cells.BeginLoad();
        cells.Clear(AdFlagCells::opened);
        (void)cells.Has(AdFlagCells::loaded);
        (void)cells.Status();
    }
    stop = true;
    for (auto& th : writers) th.join();
    const std::uint64_t last = cells.BeginLoad();
    EXPECT_FALSE(cells.Set(last - 1, AdFlagCells::loaded));
    EXPECT_FALSE(cells.Has(AdFlagCells::loaded));
    EXPECT_TRUE(cells.Set(last, AdFlagCells::loaded, true));
    EXPECT_EQ(cells.Status(), std::optional<bool>(true));
}

// Posts from many threads while the main thread drains, with a drain that posts again.
TEST(AdThreads, TheQueueUnderManyPosters) {
    engine::MainThreadQueue q;
    std::atomic<int> ran{0};
    int onMain = 0;
    std::vector<std::thread> posters;
    for (int i = 0; i < 6; ++i)
        posters.emplace_back([&] {
            for (int k = 0; k < 2000; ++k)
                q.Post([&] {
                    ++onMain;
                    ++ran;
                });
        });
    for (int d = 0; d < 200; ++d) q.Drain();
    for (auto& th : posters) th.join();
    q.Drain();
    EXPECT_EQ(ran.load(), 12000);
    EXPECT_EQ(onMain, 12000);
}

}  // namespace

// The main-thread queue: order, the frame a closure runs in, posts from other threads, and a
// closure that throws.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"

namespace {

// A drain runs only what was queued when it began. A closure that posts again therefore cannot
// keep one drain going for ever; its new closure waits for the next.
TEST(MainThreadQueue, DrainsInOrderAndWhatADrainPostsWaitsForTheNext) {
    engine::MainThreadQueue q;
    std::vector<std::string> ran;
    q.Post([&] { ran.push_back("a"); });
    q.Post([&] {
        ran.push_back("b");
        q.Post([&] { ran.push_back("posted while draining"); });
    });
    // The exception's text goes to the handler and the drain carries on, so "c" still runs after
    // it.
    q.Post([&] { throw std::runtime_error("boom"); });
    q.Post([&] { ran.push_back("c"); });
    std::vector<std::string> failures;
    q.Drain([&](const char* what) { failures.push_back(what); });
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(failures, std::vector<std::string>{"boom"});
    // The one left over is the closure that "b" posted during the drain.
    EXPECT_EQ(q.Pending(), 1u);
    q.Drain();
    EXPECT_EQ(ran.back(), "posted while draining");
    EXPECT_EQ(q.Pending(), 0u);
}

// Eight threads post 500 closures each while this thread drains. The closures write to seen
// without a lock, which holds only because they all run on the draining thread; offThread records
// any that do not.
TEST(MainThreadQueue, PostsFromManyThreadsAllRunOnTheDrainingThreadInEachThreadsOrder) {
    engine::MainThreadQueue q;
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> offThread{false};
    const auto main = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                q.Post([&, t, i] {
                    if (std::this_thread::get_id() != main) offThread = true;
                    seen[t].push_back(i);
                });
        });
    for (int i = 0; i < 50; ++i) q.Drain();  // drains race the posts
    for (auto& th : threads) th.join();
    // The racing drains may finish before the threads do. Once the threads are joined nothing more
    // can be posted, so this drain empties the queue.
    q.Drain();
    EXPECT_FALSE(offThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
        // Order is promised within one posting thread only; closures from different threads may
        // interleave in any way.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << t;
    }
}

// Records, in Update, what the posted closures had done by then.
class Reader : public engine::Component {
public:
    std::vector<int>* log = nullptr;
    std::vector<std::pair<long long, size_t>> seen;
    // Reads log without a null check, so the test must set it before the first Step.
    void Update() override { seen.emplace_back(engine::Engine::Current().frameCount(), log->size()); }
};

// The first closure logs 1 and posts a second, which logs 2. Update sees one entry in the first
// frame and two in the second, which places each drain before the updates and the nested post a
// frame later.
TEST(MainThreadQueue, TheEngineDrainsAtTheStartOfEachFrame) {
    engine::Engine e;
    std::vector<int> log;
    auto* r = engine::Node::Create("Reader")->AddComponent<Reader>();
    r->log = &log;
    e.mainThread().Post([&] {
        log.push_back(1);
        e.mainThread().Post([&] { log.push_back(2); });
    });
    e.Step();
    e.Step();
    ASSERT_EQ(r->seen.size(), 2u);
    EXPECT_EQ(r->seen[0].second, 1u) << "drained before the updates of the first frame";
    EXPECT_EQ(r->seen[1].second, 2u) << "what a drained closure posts runs in the next frame";
}

}  // namespace

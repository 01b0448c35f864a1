#pragma once
// Closures handed to the main thread. Any thread may Post; the engine drains the queue at the start
// of each frame (Engine::Step), running the closures in the order they were posted. A closure
// posted while the queue drains (by a drained closure or by another thread) runs in the next
// frame, so a drain always ends.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Hands fn to the main thread; safe from any thread.
    void Post(std::function<void()> fn);
    // Runs what was posted before the call, oldest first; main thread only. A closure that throws
    // is reported through onError (when set) and the rest still run.
    void Drain(const std::function<void(const char*)>& onError = {});
    // Closures waiting for the next drain.
    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_posted;
};

}  // namespace engine

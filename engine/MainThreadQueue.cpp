/*
 * Gathers closures under a mutex and runs them in posting order on the thread that drains.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_back(std::move(fn));
}

void MainThreadQueue::Drain(const std::function<void(const char*)>& onError) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap empties the queue under the lock, and the closures run after its release: one
        // that calls Post would otherwise lock the same mutex twice.
        batch.swap(m_posted);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        } catch (...) {
            if (onError) onError("unknown exception in a posted closure");
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posted.size();
}

}  // namespace engine

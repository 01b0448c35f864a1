/*
 * Offers two ways to wait: a WaitSet that the caller polls against a stored limit, and a routine
 * that calls an action later. Both read the current engine, so it must exist first.
 */
#include "util/TimeUtil.h"

#include <utility>

#include "engine/Engine.h"

namespace {

engine::Routine DelayedCall(double seconds, std::function<void()> action) {
    // The coroutine holds its own copy of the action, so the caller's may be gone by then.
    co_await engine::WaitSeconds{seconds};
    if (action) action();
}

}  // namespace

bool TimeUtil::WaitSet::IsDone() const {
    const engine::Engine& e = engine::Engine::Current();
    // The comparison is strict, so even a count of 0 is done only in the next frame.
    if (m_clock == Clock::FrameCount) return timeout < static_cast<double>(e.frameCount());
    return e.time() > timeout;
}

TimeUtil::WaitSet TimeUtil::WaitTime(double seconds) {
    return WaitSet(WaitSet::Clock::FrameTime, engine::Engine::Current().time() + seconds);
}

TimeUtil::WaitSet TimeUtil::WaitCount(long long frames) {
    return WaitSet(WaitSet::Clock::FrameCount,
                   static_cast<double>(engine::Engine::Current().frameCount()) + static_cast<double>(frames));
}

engine::RoutineHandle TimeUtil::SetAction(engine::Component* host, double seconds, std::function<void()> action) {
    // The engine refuses (with its warning) a host that is missing or inactive.
    return engine::Engine::Current().StartRoutine(host, DelayedCall(seconds, std::move(action)));
}

engine::RoutineHandle TimeUtil::SetAction_at_time(engine::Component* host, double time, std::function<void()> action) {
    const double now = engine::Engine::Current().time();
    if (time <= now) {
        // Runs without using the host, and the returned handle is an empty one.
        if (action) action();
        return {};
    }
    return SetAction(host, time - now, std::move(action));
}

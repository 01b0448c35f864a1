#pragma once
// Waits for waiting states and delayed calls on a routine host, on the engine's frame clock.
//
//   void S_WAIT(bool bFirst) {
//       if (bFirst) m_wait = TimeUtil::WaitTime(1.0f);
//       if (!m_wait.IsDone()) return;
//       ...
//   }
#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

class TimeUtil {
public:
    // A poll object: done once the frame clock (or the frame number) has passed `timeout`.
    class WaitSet {
    public:
        enum class Clock { FrameTime, FrameCount };

        WaitSet() = default;
        WaitSet(Clock clock, double timeout) : timeout(timeout), m_clock(clock) {}

        // Seconds of the frame clock for WaitTime, a frame number for WaitCount. A double keeps
        // the frame clock's own precision over long sessions.
        double timeout = 0.0;
        bool IsDone() const;

    private:
        Clock m_clock = Clock::FrameTime;
    };

    // Done in the first frame whose clock is later than now + seconds (never in this frame).
    static WaitSet WaitTime(double seconds);
    // Done once the frame number is past the current one + frames: made in frame 100 with 1
    // frame, it is done in frame 102.
    static WaitSet WaitCount(long long frames);

    // Starts a routine on the host that waits the seconds and then calls the action once. The
    // routine stops, without calling, when the host is deactivated or destroyed.
    static engine::RoutineHandle SetAction(engine::Component* host, double seconds, std::function<void()> action);
    // Calls the action before returning when the moment (frame clock seconds) is not later than
    // now; else SetAction with the seconds that remain.
    static engine::RoutineHandle SetAction_at_time(engine::Component* host, double time, std::function<void()> action);
};

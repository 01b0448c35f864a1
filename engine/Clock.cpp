/*
 * Sleeps until a frame's length has passed and returns the time measured since the last frame end.
 */
#include "engine/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock(double fps) : m_frame(1.0 / fps), m_last(SteadyClock::now()) {}

double RealClock::EndFrame() {
    const auto due = m_last + std::chrono::duration_cast<SteadyClock::duration>(m_frame);
    if (SteadyClock::now() < due) std::this_thread::sleep_until(due);
    const auto now = SteadyClock::now();
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    // Counting from now, not from due, means lost time is not made up by shorter frames.
    m_last = now;
    return elapsed;
}

} // namespace engine

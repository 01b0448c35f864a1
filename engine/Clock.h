#pragma once
// The source of real time for the frame loop: tests use FakeClock, the program RealClock.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Called once at the end of every frame; returns the real seconds the frame lasted.
    virtual double EndFrame() = 0;
    // The seconds a frame is meant to last, before any frame has been measured.
    virtual double NominalFrame() const { return 1.0 / 30.0; }
};

// Every frame lasts exactly `step` seconds of real time; nothing sleeps.
class FakeClock : public Clock {
public:
    explicit FakeClock(double stepSeconds = 1.0 / 30.0) : step(stepSeconds) {}
    double EndFrame() override { return step; }
    double NominalFrame() const override { return step; }
    double step;
};

// Paces the loop to `fps` frames per second of wall time.
class RealClock : public Clock {
public:
    explicit RealClock(double fps = 30.0);
    double EndFrame() override;
    double NominalFrame() const override { return m_frame.count(); }

private:
    using SteadyClock = std::chrono::steady_clock;
    std::chrono::duration<double> m_frame;
    SteadyClock::time_point m_last;
};

} // namespace engine

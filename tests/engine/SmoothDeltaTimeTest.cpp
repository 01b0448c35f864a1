#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

// Frames of the given real lengths, one after another; the last one repeats.
class ScriptedClock : public engine::Clock {
public:
    explicit ScriptedClock(std::vector<double> frames) : m_frames(std::move(frames)) {}
    double EndFrame() override { return m_frames[std::min(m_next++, m_frames.size() - 1)]; }
    double NominalFrame() const override { return 0.05; }

private:
    std::vector<double> m_frames;
    size_t m_next = 0;
};

}  // namespace

TEST(SmoothDeltaTime, UnderTheFakeClockItIsTheStepFromTheFirstFrameOn) {
    for (double step : {1.0 / 30.0, 1.0 / 60.0, 0.1}) {
        engine::EngineOptions o;
        o.clock = std::make_unique<engine::FakeClock>(step);
        engine::Engine e(std::move(o));
        EXPECT_EQ(e.smoothDeltaTime(), step);
        for (int i = 0; i < 100; ++i) {
            e.Step();
            ASSERT_EQ(e.smoothDeltaTime(), step) << "frame " << i;
        }
    }
}

TEST(SmoothDeltaTime, OneSlowFrameMovesItOnlyPartOfTheWayAndItSettlesBack) {
    engine::EngineOptions o;
    o.clock = std::make_unique<ScriptedClock>(std::vector<double>{0.05, 0.05, 0.05, 0.5, 0.05});
    engine::Engine e(std::move(o));
    EXPECT_EQ(e.smoothDeltaTime(), 0.05);  // the clock's nominal frame before any is measured
    e.StepFrames(4);
    EXPECT_EQ(e.deltaTime(), 0.5);
    EXPECT_GT(e.smoothDeltaTime(), 0.05);
    EXPECT_LT(e.smoothDeltaTime(), 0.25);
    e.StepFrames(40);
    EXPECT_NEAR(e.smoothDeltaTime(), 0.05, 0.001);
    // It follows the time scale as the delta time does.
    e.SetTimeScale(0.0);
    e.StepFrames(40);
    EXPECT_NEAR(e.smoothDeltaTime(), 0.0, 1e-4);
}

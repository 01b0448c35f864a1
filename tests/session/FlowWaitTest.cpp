#include <gtest/gtest.h>

#include <string>

#include "tests/session/FlowWorld.h"

class FlowWaitTest : public FlowWorld {};

// A wait that runs out names the state it wanted and lists the flow's transitions, the states
// chained within one frame included, which the per-frame record of visited states misses.
TEST_F(FlowWaitTest, AWaitThatRunsOutListsTheFlowsLastTransitions) {
    Boot(Start::Play);
    // The way to the title passes states that run and leave within one frame.
    ASSERT_TRUE(RunTo("S_TITLE3", 900));
    const ::testing::AssertionResult missed = RunTo("S_NO_SUCH_STATE", 5);
    ASSERT_FALSE(missed);
    const std::string text = missed.message();
    EXPECT_NE(text.find("waited for S_NO_SUCH_STATE, the machine is in " + State()), std::string::npos) << text;
    ASSERT_TRUE(Flow());
    const std::string recent = Flow()->m_transitions.Describe();
    ASSERT_FALSE(recent.empty());
    EXPECT_NE(text.find(recent), std::string::npos) << text;
    EXPECT_NE(text.find(" -> " + State() + "\n"), std::string::npos) << text;
    // Some state was entered and left within one frame: it is in the message, not in `visited`.
    bool chainedShown = false;
    for (const Transition& t : Flow()->m_transitions.Recent())
        if (!Visited(t.to) && text.find(std::string(" -> ") + t.to + "\n") != std::string::npos) chainedShown = true;
    EXPECT_TRUE(chainedShown) << text;
}

/*
 * Drives a PreStageControl by writing its m_req and m_reqcb fields, as its callers do, and checks
 * when the stage is built and when the answer comes. Each test sends a request, steps frames until
 * the callback raises a flag, then counts how often the cage model was opened. Together they hold
 * that a preload and a main load share one build, whichever moment the main load arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "stage/PreStageControl.h"
#include "tests/stage/StageWorld.h"

namespace {

using REQ = PreStageControl::REQ;

class Gate : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        AddStageHost();
        gate = root->parent()->AddComponent<PreStageControl>();
        G::set_play_mode(PlayMode::PLAY);
        Step(4);
        ASSERT_EQ(PreStageControl::V, gate);
        ASSERT_TRUE(Stage2MainControl::V);
    }
    // Writes the request; *done is raised by its answer.
    void Send(REQ req, bool* done) {
        gate->m_req = req;
        // The callback keeps the pointer, so the flag must outlive the answer.
        gate->m_reqcb = [done] { *done = true; };
    }
    // Opens of one model file stand for builds, as one build opens it once.
    int Builds() const { return static_cast<int>(std::count(opened.begin(), opened.end(), "ham_bg_model/cage_a.fbx")); }
    PreStageControl* gate = nullptr;
};

TEST_F(Gate, ATutorialPreloadBuildsNothingAndTheMainLoadBuilds) {
    G::set_play_mode(PlayMode::TUTORIAL);
    bool pre = false, main = false;
    Send(REQ::preload, &pre);
    ASSERT_TRUE(RunUntil(pre, 10));
    // Sixty further frames give a wrongly started build time to show itself.
    Step(60);
    EXPECT_EQ(Builds(), 0);
    EXPECT_FALSE(G::cage_obj);
    Send(REQ::mainload, &main);
    ASSERT_TRUE(RunUntil(main, 1500));
    EXPECT_EQ(Builds(), 1);
    EXPECT_TRUE(G::main_animal);
    EXPECT_FALSE(gate->m_running_create);
}

TEST_F(Gate, APreloadThenAMainLoadDuringTheBuildMakeOneBuild) {
    bool pre = false, main = false;
    Send(REQ::preload, &pre);
    EXPECT_EQ(FramesUntil(pre, 10), 6);  // seen in the first frame, answered in the fifth after
    EXPECT_TRUE(gate->m_running_create);
    EXPECT_FALSE(G::cage_obj);
    Send(REQ::mainload, &main);
    ASSERT_TRUE(RunUntil(main, 1500));
    EXPECT_EQ(Builds(), 1);
    EXPECT_TRUE(G::cage_obj);
    EXPECT_FALSE(gate->m_running_create);
}

TEST_F(Gate, AMainLoadAfterTheBuildAnsweredTakesFourFrames) {
    bool pre = false, main = false;
    Send(REQ::preload, &pre);
    ASSERT_TRUE(RunUntil(pre, 10));
    ASSERT_TRUE(RunUntil(gate->m_create_stage_cbflg, 1500));
    Step(3);
    Send(REQ::mainload, &main);
    // Counted like the 6 above: the frame that sees the request is the first, and four more
    // follow.
    EXPECT_EQ(FramesUntil(main, 10), 5);
    EXPECT_FALSE(gate->m_running_create);
    EXPECT_EQ(Builds(), 1);
}

TEST_F(Gate, AnEmptyCallbackIsAllowed) {
    gate->m_req = REQ::mainload;
    ASSERT_TRUE(RunUntil(gate->m_create_stage_cbflg, 1500));
    Step(3);
    EXPECT_EQ(gate->m_req, REQ::none);
    EXPECT_FALSE(gate->m_running_create);
    ASSERT_FALSE(gate->m_answered.empty());
    EXPECT_EQ(gate->m_answered.back(), REQ::mainload);
}

TEST_F(Gate, ARequestWrittenInsideTheAnswerIsServed) {
    bool second = false;
    gate->m_req = REQ::preload;
    // The answer overwrites the very fields it was started from, so the control must not clear
    // them after calling back.
    gate->m_reqcb = [&] {
        gate->m_req = REQ::mainload;
        gate->m_reqcb = [&] { second = true; };
    };
    EXPECT_TRUE(RunUntil(second, 1500));
    EXPECT_EQ(Builds(), 1);
}

}  // namespace

// The common frame of the life-event scene players: one state a frame from the request to the
// callback, and the pause and resume of scripted motion, which answers at once without a
// script and after 60 seconds when the script never takes the request.
#include <gtest/gtest.h>

#include <string>

#include "engine/Renderer.h"
#include "family/ScenePlayer.h"
#include "model/G.h"
#include "tests/behaviour/PlaycmdWorld.h"

namespace {

// A player whose chain pauses scripted motion, runs `links` plain states and calls back.
class ProbePlayer : public ScenePlayer<ProbePlayer> {
public:
    int links = 0;
    int ran = 0;
    // The chain after the pause: the plain states, or the resume first.
    bool resume = false;

    State FirstRequestState() { return ST(S_PAUSE); }
    void S_PAUSE(bool bFirst) { RenderOff(bFirst, false, resume ? ST(S_RESUME) : ST(S_LINK)); }
    void S_RESUME(bool bFirst) { RenderOn(bFirst, false, ST(S_LINK)); }
    void S_LINK(bool) {
        ++ran;
        GoNextFrame(ran < links ? ST(S_LINK) : ST(S_REQCB));
    }
    void S_REQCB(bool) { CallBack(); }
};

class Frame : public PlaycmdWorld {
protected:
    void SetUp() override {
        PlaycmdWorld::SetUp();
        player = engine::Node::Create("players")->AddComponent<ProbePlayer>();
        Step(3);  // S_START, S_INIT, S_WAITREQ
    }
    // Requests the chain; the frames until the callback, or -1 after `limit` frames.
    int FramesToCallback(int limit = 200) {
        called = 0;
        player->m_reqcb = [this] { ++called; };
        for (int f = 1; f <= limit; ++f) {
            Step();
            if (called) return f;
        }
        return -1;
    }
    ProbePlayer* player = nullptr;
    int called = 0;
};

}  // namespace

TEST_F(Frame, TheRunningPlayerIsVAndWaitsForARequest) {
    EXPECT_EQ(ProbePlayer::V, player);
    EXPECT_EQ(player->StateName(), "S_WAITREQ");
    EXPECT_FALSE(player->IsEnd());
    Step(10);
    EXPECT_EQ(player->StateName(), "S_WAITREQ") << "nothing happens without m_reqcb";
}

TEST_F(Frame, AChainOfNStatesTakesNFrames) {
    for (int n : {1, 3, 7}) {
        SCOPED_TRACE(n);
        player->links = n;
        player->ran = 0;
        // S_WAITREQ takes the request, S_PAUSE answers at once (no script), n links, S_REQCB.
        EXPECT_EQ(FramesToCallback(), n + 3);
        EXPECT_FALSE(player->m_reqcb) << "the callback is cleared";
        Step(2);
        EXPECT_EQ(player->StateName(), "S_WAITREQ") << "back through S_BACKTO_1STWAIT";
        EXPECT_EQ(called, 1) << "called once";
    }
}

TEST_F(Frame, WithoutAScriptPauseAndResumeAnswerAtOnceAndTheChainGoesOnNextFrame) {
    ASSERT_FALSE(cmd().IsRunning());
    player->links = 1;
    player->resume = true;
    EXPECT_EQ(FramesToCallback(), 5) << "S_WAITREQ, S_PAUSE, S_RESUME, S_LINK, S_REQCB";
    EXPECT_TRUE(player->m_bS_MAIN_ANIMAL_RENDER_OFF1);
    EXPECT_TRUE(player->m_bS_MAIN_ANIMAL_RENDER_ON1);

    // No script runner at all answers the same way.
    engine::Node::DestroyImmediate(Move_CMD::V->node());
    ASSERT_EQ(Move_CMD::V, nullptr);
    player->ran = 0;
    Step(2);  // back in S_WAITREQ
    EXPECT_EQ(FramesToCallback(), 5);
}

TEST_F(Frame, AScriptThatNeverAnswersIsLetGoAfterSixtySecondsWithFalse) {
    RunText("$a = 1\n");  // ended: it takes no request
    ASSERT_FALSE(cmd().IsRunning());
    player->links = 1;
    player->m_reqcb = [this] { ++called; };
    Step(60 * 30 - 5);
    EXPECT_EQ(player->StateName(), "S_PAUSE") << "waiting for the answer";
    EXPECT_FALSE(player->m_bS_MAIN_ANIMAL_RENDER_OFF1);
    Step(20);
    EXPECT_TRUE(player->m_bS_MAIN_ANIMAL_RENDER_OFF1) << "the 60-second limit answered";
    EXPECT_EQ(called, 1) << "and the chain went on to the callback";
}

TEST_F(Frame, TheMainHamstersRenderersGoOffAndOnWithTheBlocks) {
    engine::Node* ham = MakeHamster();
    ham->AddComponent<engine::MeshRenderer>();
    ASSERT_TRUE(G::main_animal_renders_onoff());
    player->links = 1;
    ASSERT_GT(FramesToCallback(), 0);
    EXPECT_FALSE(G::main_animal_renders_onoff()) << "the pause block hides the cage hamster";
    player->resume = true;
    player->ran = 0;
    ASSERT_GT(FramesToCallback(), 0);
    EXPECT_TRUE(G::main_animal_renders_onoff()) << "the resume block shows it again";
}

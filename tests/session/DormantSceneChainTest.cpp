// The pieces of the scene chain that no flow starts: the splash cover's twin, which loads the boot
// scene 3 seconds after its camera came on, and the app scene machine's fade-in path.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "framework/Fade.h"
#include "framework/ScreenDef.h"
#include "framework/UISpace.h"
#include "model/G.h"
#include "session/AppSceneControl.h"
#include "session/AppScenenManager.h"
#include "session/SplashControl.h"
#include "session/SplashScreenControl.h"
#include "tests/support/TestWorld.h"

namespace {

using St = SplashCover::St;

class SplashTwin : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        G::buildVersionWithSvnRev = "1.2.3.20251010";
        // The boot scene only records when it arrives.
        engine().scenes().Register(AppScenenManager::BOOT,
                                   [this](engine::Engine& e) { bootArrivals.push_back(e.time()); });
    }
    std::vector<double> bootArrivals;
};

}  // namespace

TEST_F(SplashTwin, StartsAtOnceAndLeavesTheScreenGeometryAlone) {
    ScreenDef::screen_width(0.0f);
    ScreenDef::screen_height(0.0f);
    SplashControl* twin = SplashControl::CreateSceneData();
    SplashScreenControl* cover = SplashScreenControl::CreateSceneData();
    Step();
    // The twin ran its start and its singleton step in the first frame; the cover only its start.
    EXPECT_EQ(twin->state(), St::S_SET_TEXT);
    EXPECT_EQ(cover->state(), St::S_SINGLETON);
    EXPECT_EQ(SplashControl::V, twin);
    EXPECT_TRUE(twin->node()->persistent());
    EXPECT_EQ(SplashScreenControl::V, nullptr);
    EXPECT_EQ(ScreenDef::screen_width(), 0.0f);
    EXPECT_EQ(ScreenDef::screen_height(), 0.0f);
    Step();
    EXPECT_EQ(SplashScreenControl::V, cover);
    EXPECT_GT(ScreenDef::screen_width(), 0.0f);  // the cover's singleton step sets it
    EXPECT_EQ(twin->m_tm->text, "1.2.3.20251010");
    Step();
    EXPECT_TRUE(twin->m_cam->node()->activeSelf());
    EXPECT_EQ(twin->m_cam->orthographicSize, ScreenDef::orthographicSize);
}

TEST_F(SplashTwin, LoadsTheBootSceneThreeSecondsAfterItsCameraCameOnAndThenServesRequests) {
    SplashControl* twin = SplashControl::CreateSceneData();
    for (int i = 0; i < 10 && twin->state() != St::S_WAIT_BOOT; ++i) Step();
    ASSERT_EQ(twin->state(), St::S_WAIT_BOOT);
    const double start = engine().time();  // the frame that enters the wait
    while (engine().time() < start + 2.9) Step();
    Step();  // the frame at 2.9 s
    EXPECT_FALSE(engine().scenes().loadPending());
    EXPECT_TRUE(bootArrivals.empty());
    EXPECT_EQ(twin->state(), St::S_WAIT_BOOT);

    for (int i = 0; i < 10 && bootArrivals.empty(); ++i) Step();
    ASSERT_EQ(bootArrivals.size(), 1u);
    // Done in the first frame past 3 s, asked for in the next and arrived at the start of the third.
    EXPECT_GT(bootArrivals[0], start + 3.0);
    EXPECT_LE(bootArrivals[0], start + 3.0 + 3.0 / 30.0 + 1e-9);

    // The twin outlives the load and waits for requests as the cover does.
    for (int i = 0; i < 5 && twin->state() != St::S_WAIT_REQ; ++i) Step();
    ASSERT_EQ(SplashControl::V, twin);
    ASSERT_EQ(twin->state(), St::S_WAIT_REQ);
    int calls = 0;
    twin->m_bOnOff = false;
    twin->m_reqcb = [&] { ++calls; };
    Step(4);
    EXPECT_FALSE(twin->m_cam->node()->activeSelf());
    EXPECT_EQ(calls, 1);
    Step();  // the clear, then the wait
    EXPECT_EQ(twin->state(), St::S_WAIT_REQ);
    Step(60);
    EXPECT_EQ(bootArrivals.size(), 1u);  // the boot scene is asked for once
}

namespace {

class AppSceneMachine : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* root = engine::Node::Create("Static");
        G::static_obj = engine::Ref<engine::Node>(root);
        UISpace::CreateSceneData(root);
        Fade::Create();
        Fade::HideImmediate();
    }
    void TearDown() override {
        G::static_obj = {};
        TestWorld::TearDown();
    }
    AppSceneControl sm;
};

}  // namespace

TEST_F(AppSceneMachine, ItsStartEndsOnTheSecondStepAndLeavesTheOverlayAlone) {
    sm.Start();
    sm.update();
    EXPECT_FALSE(sm.IsEnd());
    sm.update();
    EXPECT_TRUE(sm.IsEnd());
    Step(20);
    EXPECT_EQ(Fade::Alpha(), 1.0f);
}

TEST_F(AppSceneMachine, TheFadeInPathUncoversOverHalfASecondAndEnds) {
    // Entered directly: its start honours a state staged before the first step.
    sm.Start();
    sm.SetNextState(MakeStateRef(&sm, &AppSceneControl::S_FADEIN, "S_FADEIN"));
    sm.update();  // S_START
    sm.update();  // S_FADEIN: the fade begins
    ASSERT_EQ(sm.GetStateName(), "S_FADEIN");
    std::vector<float> alpha;
    for (int frame = 0; frame < 40 && !sm.IsEnd(); ++frame) {
        Step();
        alpha.push_back(Fade::Alpha());
        sm.update();
    }
    EXPECT_TRUE(sm.IsEnd());
    // ceil(0.5 x 30) steps, one per frame end, from covered to clear.
    ASSERT_GE(alpha.size(), 15u);
    EXPECT_GT(alpha[13], 0.0f);
    EXPECT_EQ(alpha[14], 0.0f);
    for (size_t i = 1; i < alpha.size(); ++i) EXPECT_LE(alpha[i], alpha[i - 1]);
}

/*
 * Drives the movement AI one frame at a time and checks in which frame a request is accepted,
 * passed on, halted and finished. A request is a name in m_req with a callback in m_reqcb; the AI
 * picks it up in S_WAIT, hands work to the player, the map or the motion flow through their own
 * callbacks, and drops back to inactive. ReqStop asks a running AI to end. The frame counts rest
 * on a step of one thirtieth of a second, and Start has to bring the AI to S_WAIT before a request
 * can be taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviour/MotionFlowControl.h"
#include "behaviour/MoveAI2_BSubAControl.h"
#include "behaviour/MoveAI2_BehaviourControl.h"
#include "behaviour/MoveAI2_Control.h"
#include "behaviour/MoveAI2_MFControl.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/MoveAI2_PlayControl.h"
#include "behaviour/ReadXlsIni.h"
#include "engine/Engine.h"
#include "model/G.h"
#include "tests/behaviour/MoveAI2World.h"

namespace {

// The angle in [0, 360).
float Wrapped(float degrees) {
    // fmod keeps the sign of its first argument: -90 stays -90 and needs 360 added to become 270,
    // while 450 gives 90 directly.
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

// Start fills the pointers to the layer's parts; a test that builds the layer itself has to fetch
// the ones it uses.
class MovementAI : public MoveAI2World {
protected:
    void SetUp() override {
        MoveAI2World::SetUp();
        // Subscribed before the layer is built, so an error logged while it starts and reads its
        // map is caught too.
        m_logToken = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the world is torn down.
        engine().log().Unsubscribe(m_logToken);
        MoveAI2World::TearDown();
    }

    // Builds the layer and steps it until the AI waits for requests.
    void Start() {
        m_layer = BuildLayer();
        ai = m_layer->GetComponent<MoveAI2_Control>();
        play = m_layer->GetComponent<MoveAI2_PlayControl>();
        map = m_layer->GetComponent<MoveAI2_Map2Control>();
        Step(6);
        ASSERT_STREQ(ai->m_curfunc.name, "S_WAIT");
    }
    // Submits a request the way a caller does; the callback counts its calls and their frame.
    void Request(const char* name) {
        // Name and callback are both set between two frames, so the AI finds them together.
        ai->m_req = name;
        ai->m_reqcb = [this] {
            ++accepted;
            acceptedFrame = engine().frameCount();
        };
    }
    // Steps until the condition holds; false after `limit` frames.
    template <class Cond>
    bool StepUntil(Cond cond, int limit = 2000) {
        // The condition is tried before a step, so one that already holds costs no frame. With a
        // limit of 5 it is tried up to six times, the last time after the fifth step.
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            Step();
        }
        return cond();
    }

    MoveAI2_Control* ai = nullptr;
    MoveAI2_PlayControl* play = nullptr;
    MoveAI2_Map2Control* map = nullptr;
    int accepted = 0;
    long long acceptedFrame = -1;
    std::vector<std::string> errors;

private:
    engine::Node* m_layer = nullptr;
    int m_logToken = 0;
};

}  // namespace

TEST_F(MovementAI, IsInactiveInItsSixthUpdateAndDropsARequestStoredEarlier) {
    ai = BuildLayer()->GetComponent<MoveAI2_Control>();
    Request("stop");
    Step(5);
    EXPECT_STREQ(ai->m_curfunc.name, "S_INIT_ANGLEDATA");
    EXPECT_EQ(MoveAI2_Control::V, ai);
    Step();
    EXPECT_STREQ(ai->m_curfunc.name, "S_WAIT");
    EXPECT_FALSE(ai->m_active);
    // From S_WAIT a stop is accepted in the second frame, so a count of 0 after sixty means the
    // request was dropped, not delayed.
    Step(60);
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(ai->m_active);
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MovementAI, StopIsAcceptedAtOnceAndTheAIIsInactiveBeforeThePlayerIsDone) {
    Start();
    Request("stop");
    Step();  // S_WAIT sees the request
    EXPECT_EQ(accepted, 0);
    std::vector<bool> active;
    for (int i = 0; i < 4; ++i) {
        Step();
        active.push_back(ai->m_active);
    }
    EXPECT_EQ(accepted, 1);
    // After a step frameCount already names the next frame, so minus 4 is the first of the four
    // steps just made.
    EXPECT_EQ(acceptedFrame, engine().frameCount() - 4);
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Playing(), "n_idle_01");
    // Cross-faded over half a second.
    const long long fadeStart = acceptedFrame + 1;
    // At 30 frames a second the fade lasts 15 frames; after 8 of them the weight is near 8/15,
    // about 0.53, inside the bounds below.
    StepUntil([&] { return engine().frameCount() >= fadeStart + 8; });
    const float half = m_anim->GetState("n_idle_01")->weight();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    // The player answers about a second after the clip began, long after the AI went inactive.
    ASSERT_TRUE(play->m_reqcb);
    const long long begun = fadeStart;
    ASSERT_TRUE(StepUntil([&] { return !play->m_reqcb; }));
    const long long took = engine().frameCount() - begun;
    // One second is 30 frames; the upper bound leaves three for the player's changes of state.
    EXPECT_GE(took, 30);
    EXPECT_LE(took, 33);
    EXPECT_FALSE(ai->m_active);
    EXPECT_EQ(accepted, 1);
}

TEST_F(MovementAI, StartWaitPlaysTheBackClip) {
    Start();
    Request("start-wait");
    Step(4);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(Playing(), "e_back_01");
    Step();
    EXPECT_FALSE(ai->m_active);
}

TEST_F(MovementAI, ReqStopAnswersAtOnceWhenNothingRuns) {
    int halts = 0;
    // ReqStop answers inside the call, with no frame stepped, both without an AI and with one
    // waiting in S_WAIT. Nothing stays stored that could answer a second time.
    MoveAI2_Control::ReqStop([&] { ++halts; });  // no AI at all
    EXPECT_EQ(halts, 1);
    Start();
    MoveAI2_Control::ReqStop([&] { ++halts; });
    EXPECT_EQ(halts, 2);
    EXPECT_FALSE(ai->m_haltreqcb);
}

TEST_F(MovementAI, AHaltDuringStopIsAnsweredByTheReturnToInactive) {
    Start();
    Request("stop");
    // One frame sees the request and one accepts it, which leaves three active frames' worth of
    // work before the AI goes inactive in the fifth.
    Step(2);
    ASSERT_TRUE(ai->m_active);
    int halts = 0;
    bool activeAtAnswer = true;
    MoveAI2_Control::ReqStop([&] {
        ++halts;
        // The answer comes before m_active falls, so a halt callback can't take the AI to be
        // inactive yet.
        activeAtAnswer = ai->m_active;
    });
    EXPECT_EQ(halts, 0);
    ASSERT_TRUE(StepUntil([&] { return !ai->m_active; }, 5));
    EXPECT_EQ(halts, 1);
    Step(40);
    EXPECT_EQ(halts, 1);
    EXPECT_TRUE(activeAtAnswer);  // answered on the way back, as the AI became inactive
}

TEST_F(MovementAI, AMoveRebuildsTheFlagsAndStartsTheFlowAfterTheMapsCallback) {
    Start();
    MoveAI2_MFControl* mf = MoveAI2_MFControl::V;
    ASSERT_TRUE(mf);
    for (int round = 0; round < 2; ++round) {
        // The second round moves a flag: the map is read again for every request.
        if (round == 1) {
            XlsSheet& sheet = ai->m_maps.front();
            ASSERT_EQ(sheet.name, "F001");
            // A new name is needed to make a fourth group; one more "#A01" would join an existing
            // group and leave the count at three.
            sheet.data->push_back({XlsSheet::get_id(6, 6), "#A00"});
        }
        Request("move");
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(map->m_reqcb); }, 10));
        const long long seen = engine().frameCount() - 1;  // the map saw it in the frame it was stored
        ASSERT_TRUE(StepUntil([&] { return ai->m_bSetMap2Done; }, 10));
        // The map needs the frame that sees the request, one to build the lists and one to call
        // back, hence seen + 2.
        EXPECT_EQ(engine().frameCount() - 1, seen + 2);
        EXPECT_EQ(map->m_fodrlist.size(), round == 0 ? 3u : 4u);
        EXPECT_FALSE(mf->m_reqcb);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(mf->m_reqcb); }, 10));
        EXPECT_EQ(engine().frameCount() - 1, seen + 4);
        EXPECT_TRUE(ai->m_active);

        int halts = 0;
        MoveAI2_Control::ReqStop([&] {
            ++halts;
            EXPECT_TRUE(ai->m_mfDone);  // the flow reported first
        });
        ASSERT_TRUE(StepUntil([&] { return halts > 0; }, 10));
        EXPECT_TRUE(ai->m_active);
        Step();
        EXPECT_FALSE(ai->m_active);
        Step(30);
        // The halt was answered when the flow ended, one frame before the AI went inactive, and
        // the return must not answer it again.
        EXPECT_EQ(halts, 1);
        EXPECT_EQ(accepted, round + 1);
    }
}

TEST_F(MovementAI, AHaltReachesTheControllerWithinThreeFramesWhileTheGraphRuns) {
    Start();
    Request("move");
    MoveAI2_MFControl* mf = MoveAI2_MFControl::V;
    // 20 seconds are about 600 frames, well within the default limit of 2000, so the halt meets a
    // graph that has been running for a while.
    ASSERT_TRUE(StepUntil([&] { return mf->m_mfc && engine().time() > 20.0; }));
    ASSERT_TRUE(ai->m_active);
    int halts = 0;
    MoveAI2_Control::ReqStop([&] { ++halts; });
    Step(3);
    EXPECT_TRUE(ai->m_mfDone);
    EXPECT_FALSE(mf->m_mfc->enabled());
    // A copy of the state's name, to compare with after the controller has been disabled for a
    // hundred frames.
    const std::string stopped = mf->m_mfc->m_curfunc.name;
    ASSERT_TRUE(StepUntil([&] { return !ai->m_active; }, 5));
    EXPECT_EQ(halts, 1);
    Step(100);
    EXPECT_EQ(mf->m_mfc->m_curfunc.name, stopped);  // the graph stays where it stopped
}

TEST_F(MovementAI, IdleTurnsPickTheirClipByTheShorterWayAndEndFacingTheNewAngle) {
    struct Case {
        float from, to;
        float delta;
        const char* clip;
        float heading;
    };
    // The turn is taken into -180 to 180: 0 to 270 becomes -90, and 350 to 10 becomes 20 instead
    // of -340. A positive turn, the half turn included, plays n_turn_01 and a negative one
    // n_turn_02. The hamster's heading ends at the new angle plus 180, so 270 gives 450, which is
    // 90.
    const Case cases[] = {
        {180, 90, -90, "n_turn_02", 270}, {90, 180, 90, "n_turn_01", 360}, {0, 180, 180, "n_turn_01", 360},
        {0, 270, -90, "n_turn_02", 90},   {350, 10, 20, "n_turn_01", 190},
    };
    Start();
    for (const Case& c : cases) {
        EXPECT_EQ(MoveAI2_PlayControl::TurnDelta(c.to, c.from), c.delta) << c.from << " to " << c.to;
        // The turn starts from m_saveangle, which the previous case left at its own target, so it
        // is set anew here.
        play->m_saveangle = c.from;
        bool done = false;
        ai->pcreq(
            "idle_turn", [&] { done = true; }, c.to);
        // The previous turn ended in n_walk_01, so a turn clip seen here belongs to this request.
        ASSERT_TRUE(StepUntil([&] { return Playing() == "n_turn_01" || Playing() == "n_turn_02"; }, 5));
        EXPECT_EQ(Playing(), c.clip) << c.from << " to " << c.to;
        const double turnStart = engine().time();  // the wait starts in the frame after the clip
        ASSERT_TRUE(StepUntil([&] { return done; }, 100));
        const double lasted = engine().time() - turnStart;
        // 1.78 seconds are 53.4 frames, so the earliest whole frame past them is the 54th, at 1.8
        // seconds.
        EXPECT_GT(lasted, 1.78);
        EXPECT_LT(lasted, 1.78 + 3.0 / 30.0);
        EXPECT_NEAR(Wrapped(G::main_animal_y()), Wrapped(c.heading), 1e-3) << c.from << " to " << c.to;
        EXPECT_EQ(play->m_saveangle, c.to);
        EXPECT_EQ(Playing(), "n_walk_01");
        Step(2);
    }
}

TEST_F(MovementAI, TheSubMoverReachesItsOwnPlaceAtOnceAndCoversAThirdOfAUnitAFrame) {
    // A third of a unit per frame is ten units a second at this step; another step would change
    // the frame counts below.
    EXPECT_EQ(engine().smoothDeltaTime(), 1.0 / 30.0);
    Start();
    auto* sub = ai->node()->GetComponent<MoveAI2_BSubAControl>();
    m_hamster->SetPosition({1.0f, 0.5f, 1.0f});
    struct Case {
        engine::Vec3 flag;
        int frames;
    };
    // Each case starts where the one before ended. The first frame moves nothing, then 2 units
    // take six frames of a third each, which makes 7; a flag underfoot is reached in that first
    // frame.
    const Case cases[] = {{{1.0f, 0.0f, 1.0f}, 1}, {{1.0f, 0.0f, 3.0f}, 7}, {{-1.0f, 0.0f, 3.0f}, 7}};
    for (const Case& c : cases) {
        MoveAI2_Map2Control::FLItem flag;
        flag.pos = c.flag;
        // The flag in m_nextflg and the callback in m_reqcb are the whole request; no method is
        // called to start the walk.
        sub->m_nextflg = flag;
        bool reached = false;
        const engine::Vec3 from = m_hamster->position();
        sub->m_reqcb = [&] { reached = true; };
        int frames = 0;
        while (!reached && frames < 20) {
            Step();
            ++frames;
            if (!reached) {
                EXPECT_NEAR(glm::distance(from, m_hamster->position()), (frames - 1) / 3.0f, 1e-4f);
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(m_hamster->position(), engine::Vec3(c.flag.x, 0.5f, c.flag.z));  // at its own height
        EXPECT_TRUE(sub->m_bGoal);
        Step();
    }
}

TEST_F(MovementAI, TheBehaviourLayerWalksFromGroupToGroupUntilAHaltEndsIt) {
    Start();
    // start_bhv is called directly, without a move request that would have the map build its
    // lists, so they are filled by hand: sheet first, then flags, then groups.
    map->m_map = ReadXlsIni::FindSheet(ai->m_maps, "F001") ? std::optional<XlsSheet>(ai->m_maps.front()) : std::nullopt;
    map->m_fllist = MoveAI2_Map2Control::BuildFlags(map->m_map);
    map->m_fodrlist = MoveAI2_Map2Control::BuildGroups(map->m_fllist);
    auto* bc = ai->node()->GetComponent<MoveAI2_BehaviourControl>();
    int ended = 0;
    ai->start_bhv([&] { ++ended; });
    std::vector<std::string> visited;
    ASSERT_TRUE(StepUntil([&] {
        // Only a change of name is recorded, so it doesn't matter which flag of a group was drawn.
        if (bc->m_curflg && (visited.empty() || visited.back() != bc->m_curflg->flg))
            visited.push_back(bc->m_curflg->flg);
        return visited.size() >= 4;
    }));
    EXPECT_EQ(visited, (std::vector<std::string>{"#A01", "#A02", "#A03", "#A01"}));
    int halts = 0;
    // Stored directly in the field, since no request set the AI to work here and ReqStop answers a
    // waiting AI on the spot.
    ai->m_haltreqcb = [&] { ++halts; };
    Step(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(halts, 1);
    EXPECT_FALSE(ai->m_haltreqcb);
}

TEST_F(MovementAI, ABrokenMapIsOneErrorLineAndAMoveThenEndsAtOnce) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The last two texts parse: one has its flag in a sheet of another name, the other holds only
    // a command.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"repeated section", "[F001]\nrow=1\n[F001]\n", "not a readable table"},
        {"row no integer", "[F001]\nrow=x\n", "\"row\" is no integer"},
        {"data no records", "[F001]\ndata=[1]\n", "\"data\" is no list of cells"},
        {"no sheet", "[F002]\ndata=[{\"id\":1,\"val\":\"#A\"}]\n", "no sheet \"F001\""},
        {"no flag", "[F001]\ndata=[{\"id\":1,\"val\":\"$x\"}]\n", "holds no flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // The root has to change before Start, because the map is read while the layer starts.
        OwnMap(c.text);
        Start();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("AI_Move/test.ini: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];

        accepted = 0;
        Request("move");
        int halts = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                // The halt is sent once, as soon as the AI is active; sent earlier it would be
                // answered at once and prove nothing.
                if (ai->m_active && !ai->m_haltreqcb && halts == 0) MoveAI2_Control::ReqStop([&] { ++halts; });
                // The AI is also inactive before it sees the request, so acceptance has to be
                // checked as well.
                return accepted == 1 && !ai->m_active;
            },
            20));
        EXPECT_EQ(halts, 1);
        // With no groups to walk, the motion flow is not even asked to start.
        EXPECT_FALSE(MoveAI2_MFControl::V->m_reqcb);
        EXPECT_FALSE(MoveAI2_MFControl::V->m_mfc);
        EXPECT_TRUE(map->m_fodrlist.empty());
        EXPECT_EQ(errors.size(), 1u);
        // Clears the way for the next case's layer. The pointers ai, play and map refer to
        // destroyed components until Start sets them again.
        engine::Node::DestroyImmediate(ai->node());
    }
}

TEST_F(MovementAI, TheArIdleLoopsUntilItsOwnHaltIsSet) {
    Start();
    Request("ar");
    ASSERT_TRUE(StepUntil([&] { return Playing() == "n_idle_02"; }, 5));
    // Rounds of a second each go on while nothing ends them; a halt of the handshake does not.
    int halts = 0;
    // The AI is active, so this halt is stored and stays unanswered through four rounds of 30
    // frames.
    MoveAI2_Control::ReqStop([&] { ++halts; });
    Step(30 * 4);
    EXPECT_TRUE(ai->m_active);
    EXPECT_EQ(halts, 0);
    int arHalts = 0;
    ai->m_arhaltreqcb = [&] { ++arHalts; };
    // 40 frames leave room for a round of 30 to run out and for the way back to inactive.
    ASSERT_TRUE(StepUntil([&] { return !ai->m_active; }, 40));
    EXPECT_EQ(arHalts, 1);
    EXPECT_EQ(halts, 1);  // answered on the return to inactive
    EXPECT_FALSE(ai->m_arhaltreqcb);
    EXPECT_EQ(accepted, 1);
}

/*
 * Steps the hamster's motion graph frame by frame and checks which state follows which, how long
 * each lasts and where the hamster ends up. Patrol tests build the whole movement layer: a request
 * to MoveAI2_Control leads MoveAI2_MFControl to make the graph and supply the flags it walks to.
 * The other tests create a bare graph and write the state to enter into m_nextfunc. In both,
 * m_nextfunc holds the state waiting to be entered and m_curfunc the one running, so a test must
 * step before a new state shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/MotionFlowControl.h"
#include "behaviour/MoveAI2_Control.h"
#include "behaviour/MoveAI2_MFControl.h"
#include "engine/Engine.h"
#include "framework/StateRef.h"
#include "tests/behaviour/MoveAI2World.h"

namespace {

using Graph = MotionFlowControl;

// Both kinds of graph move the same m_hamster, so a test with several bare graphs destroys each
// before making the next.
class MotionFlow : public MoveAI2World {
protected:
    void SetUp() override {
        MoveAI2World::SetUp();
        // The handler captures the fixture, so the token is kept to unsubscribe it before the
        // world is torn down.
        m_logToken = engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { logged.push_back(m); });
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logToken);
        MoveAI2World::TearDown();
    }

    // A graph of its own, without a controller, entering the state at the next step.
    Graph* Lone(void (Graph::*state)(bool), const char* name) {
        Graph* g = engine::Node::Create("graph", m_root)->AddComponent<Graph>();
        // The name travels beside the method and is what tests compare, so the two must match.
        g->m_nextfunc = MakeStateRef(g, state, name);
        return g;
    }
    // Steps until the graph has entered a state other than `from`; its name, or "" after the limit.
    std::string NextState(Graph* g, const std::string& from, int limit = 1000) {
        // Steps at least once before looking. With "" as `from` it reports the first state
        // entered. A state that enters itself again goes unnoticed, and 1000 frames are about 33
        // s.
        for (int i = 0; i < limit; ++i) {
            Step();
            if (g->m_curfunc.name != from) return g->m_curfunc.name;
        }
        return "";
    }
    // The movement layer with a move request accepted and its graph made.
    Graph* Patrol() {
        engine::Node* layer = BuildLayer();
        ai = layer->GetComponent<MoveAI2_Control>();
        Step(6);
        Move();
        // The graph appears some frames after the request, so this waits up to 20 of them. Null
        // means that it never came, which callers must assert against.
        for (int i = 0; i < 20 && !(MoveAI2_MFControl::V && MoveAI2_MFControl::V->m_mfc); ++i) Step();
        return MoveAI2_MFControl::V ? MoveAI2_MFControl::V->m_mfc.get() : nullptr;
    }
    void Move() {
        // Needs `ai`, which only Patrol() sets. The answer is ignored; callers watch the graph
        // instead.
        ai->m_req = "move";
        ai->m_reqcb = [] {};
    }

    MoveAI2_Control* ai = nullptr;
    std::vector<std::string> logged;

private:
    int m_logToken = 0;
};

}  // namespace

TEST_F(MotionFlow, TheFirstStartIdlesThreeToSixSecondsThenWalksToAFlagOfTheFirstGroup) {
    Graph* g = Patrol();
    ASSERT_TRUE(g);
    EXPECT_EQ(NextState(g, ""), "S_START");
    EXPECT_EQ(NextState(g, "S_START"), "S_MOTION_A");
    EXPECT_EQ(NextState(g, "S_MOTION_A"), "S_WAIT");
    const double idleFrom = engine().time();
    EXPECT_EQ(Playing(), "n_idle_01");
    // The flag is chosen before the wait ends, so the goal is already known while the hamster
    // idles.
    ASSERT_TRUE(MoveAI2_MFControl::V->m_curflg);
    EXPECT_EQ(MoveAI2_MFControl::V->m_curflg->flg, "#A01");
    EXPECT_EQ(g->m_goal, MoveAI2_MFControl::V->m_curflg->pos);
    EXPECT_EQ(NextState(g, "S_WAIT"), "S_WALK");
    const double idled = engine().time() - idleFrom;
    EXPECT_GE(idled, 3.0);
    // Two frames of slack, because state changes are seen only at whole frames.
    EXPECT_LE(idled, 6.0 + 2.0 / 30.0);
    EXPECT_EQ(Playing(), "n_walk_01");
    const engine::Vec3 p0 = m_hamster->position();
    Step(10);
    // Ten frames are a third of a second, so the walk covers one unit per second.
    EXPECT_NEAR(glm::distance(p0, m_hamster->position()), 10.0f / 30.0f, 1e-3f);
}

TEST_F(MotionFlow, ArrivalsTurnToAFlagOfTheNextGroupAndThePatrolWraps) {
    Graph* g = Patrol();
    ASSERT_TRUE(g);
    std::vector<std::string> goals;
    std::string state;
    // One minute of frames bounds the loop; it normally ends at the fourth walk.
    for (int i = 0; i < 30 * 60 && goals.size() < 4; ++i) {
        Step();
        if (g->m_curfunc.name != state) {
            state = g->m_curfunc.name;
            ASSERT_TRUE(state == "S_START" || state == "S_MOTION_A" || state == "S_WAIT" || state == "S_WALK" ||
                        state == "S_ROTATE_1")
                << state;
            if (state == "S_WALK") {
                goals.push_back(MoveAI2_MFControl::V->m_curflg->flg);
                // The turn faced the goal before the walk.
                if (goals.size() > 1) {
                    const engine::Vec3 d = g->m_goal - m_hamster->position();
                    // Local +z is forward. The height is left out of the goal's direction, and a
                    // dot product of 1 means that both point the same way.
                    const engine::Vec3 fwd = m_hamster->rotation() * engine::Vec3(0, 0, 1);
                    EXPECT_NEAR(glm::dot(glm::normalize(engine::Vec3(d.x, 0, d.z)), fwd), 1.0f, 1e-3f);
                }
            }
            if (state == "S_ROTATE_1") {
                // Arrival puts the hamster exactly on the goal's x and z at height 0, so small
                // errors don't add up over the patrol.
                EXPECT_EQ(m_hamster->position(), engine::Vec3(g->m_goal.x, 0, g->m_goal.z));
            }
        }
    }
    EXPECT_EQ(goals, (std::vector<std::string>{"#A01", "#A02", "#A03", "#A01"}));
}

TEST_F(MotionFlow, AFarGoalRunsOutOfTimeAndANearOneIsReachedInTheFirstStep) {
    Graph* far = Lone(&Graph::S_WALK, "S_WALK");
    // The walk lasts 5 to 10 s at one unit per second, so 12 units can't be reached and only the
    // time can end it.
    far->m_goal = {12.0f, 0.0f, 0.0f};
    EXPECT_EQ(NextState(far, ""), "S_WALK");
    EXPECT_EQ(NextState(far, "S_WALK"), "S_FWD_SUSPICION");
    const float walked = m_hamster->position().x;
    EXPECT_GE(walked, 5.0f - 0.1f);
    EXPECT_LE(walked, 10.0f + 0.1f);
    // Destroyed at once, or it would go on moving the hamster under the next graph.
    engine::Node::DestroyImmediate(far->node());

    m_hamster->SetPosition({1.0f, 0.25f, 2.0f});
    for (float run : {0.0f, 1.0f}) {
        Graph* near = Lone(run ? &Graph::S_RUN : &Graph::S_WALK, run ? "S_RUN" : "S_WALK");
        // The goal is where the hamster stands, so arrival is found in the very first step.
        near->m_goal = m_hamster->position();
        Step();
        EXPECT_TRUE(near->m_bPlayDone);
        ASSERT_TRUE(near->m_nextfunc);
        // The follow-up is still waiting in m_nextfunc after this single step. Walking and running
        // lead to different turns.
        EXPECT_STREQ(near->m_nextfunc.name, run ? "S_ROTATE_4" : "S_ROTATE_1");
        engine::Node::DestroyImmediate(near->node());
    }
}

TEST_F(MotionFlow, FixedBranchesAndTheWalkInPlace) {
    Graph* wait3 = Lone(&Graph::S_WAIT3, "S_WAIT3");
    EXPECT_EQ(NextState(wait3, ""), "S_WAIT3");
    EXPECT_EQ(NextState(wait3, "S_WAIT3"), "S_DIG");
    engine::Node::DestroyImmediate(wait3->node());

    Graph* front = Lone(&Graph::S_WAIT3, "S_WAIT3");
    // The same state branches on this flag: to S_DIG without it, to S_MOTION_B with it. It is set
    // before the first step, so the state sees it from the start.
    front->m_bFront = true;
    EXPECT_EQ(NextState(front, ""), "S_WAIT3");
    EXPECT_EQ(NextState(front, "S_WAIT3"), "S_MOTION_B");
    engine::Node::DestroyImmediate(front->node());

    Graph* inPlace = Lone(&Graph::S_WALK3, "S_WALK3");
    inPlace->m_goal = {3.0f, 0.0f, 0.0f};
    const engine::Vec3 at = m_hamster->position();
    EXPECT_EQ(NextState(inPlace, ""), "S_WALK3");
    const double from = engine().time();
    EXPECT_EQ(Playing(), "n_walk_01");
    EXPECT_EQ(NextState(inPlace, "S_WALK3"), "S_SUSPICIOUS_BIPED2");
    EXPECT_GE(engine().time() - from, 5.0);  // ended by its play time, never by arriving
    EXPECT_LE(engine().time() - from, 10.0 + 3.0 / 30.0);
    // The walk clip plays and a goal is set, yet this state never moves the hamster.
    EXPECT_EQ(m_hamster->position(), at);
}

TEST_F(MotionFlow, TheRandomChoicesSplitAtTheirThresholds) {
    struct Case {
        void (Graph::*state)(bool);
        const char* name;
        int draw;
        const char* next;
    };
    // Each pair sits on either side of a limit: 29 and 30 for the first choice, 49 and 50 for the
    // second. Draws of 0 and 100 cover the ends.
    const Case cases[] = {
        {&Graph::S_SELECT_MOTION_C, "S_SELECT_MOTION_C", 0, "S_MOTION_C"},
        {&Graph::S_SELECT_MOTION_C, "S_SELECT_MOTION_C", 29, "S_MOTION_C"},
        {&Graph::S_SELECT_MOTION_C, "S_SELECT_MOTION_C", 30, "S_WAIT4"},
        {&Graph::S_SELECT_MOTION_C, "S_SELECT_MOTION_C", 100, "S_WAIT4"},
        {&Graph::S_SELECT_MOTION_C1, "S_SELECT_MOTION_C1", 49, "S_YAWN"},
        {&Graph::S_SELECT_MOTION_C1, "S_SELECT_MOTION_C1", 50, "S_STRETCH"},
    };
    for (const Case& c : cases) {
        Graph* g = Lone(c.state, c.name);
        int asked = -1;
        // Replaces the random draw and notes the maximum asked for; -1 would mean that no draw
        // took place. It captures loop variables by reference, so the graph must be gone before
        // the iteration ends.
        g->m_draw = [&](int max) {
            asked = max;
            return c.draw;
        };
        Step();
        EXPECT_EQ(asked, 100);
        // A choosing state picks its successor in the step that enters it.
        ASSERT_TRUE(g->m_nextfunc);
        EXPECT_STREQ(g->m_nextfunc.name, c.next) << c.name << " " << c.draw;
        engine::Node::DestroyImmediate(g->node());
    }
}

TEST_F(MotionFlow, TheDeepSleepLastsItsFixedTenSeconds) {
    Graph* g = Lone(&Graph::S_SLEEP, "S_SLEEP");
    EXPECT_EQ(NextState(g, ""), "S_SLEEP");
    const double from = engine().time();
    EXPECT_EQ(Playing(), "n_sleep_04");
    EXPECT_EQ(g->m_to, 10.0f);
    // Length and maximum are equal, so nothing is random here, unlike in S_SLEEP1, which takes 5
    // to 12 s.
    EXPECT_EQ(g->m_tomax, 10.0f);
    EXPECT_EQ(NextState(g, "S_SLEEP"), "S_SLEEP1");
    const double slept = engine().time() - from;
    EXPECT_GT(slept, 10.0);
    EXPECT_LT(slept, 10.0 + 3.0 / 30.0);
    EXPECT_EQ(Playing(), "n_sleep_01");
    EXPECT_GE(g->m_to, 5.0f);
    EXPECT_LE(g->m_to, 12.0f);
}

TEST_F(MotionFlow, EveryNewStateWritesItsOrdinaryLogLineSilently) {
    Graph* g = Patrol();
    ASSERT_TRUE(g);
    std::string state;
    int states = 0;
    for (int i = 0; i < 30 * 20; ++i) {
        Step();
        if (g->m_curfunc.name != state) {
            state = g->m_curfunc.name;
            ++states;
            // The line is kept on the graph, where it can be read even though it is not sent to
            // the engine's log.
            EXPECT_EQ(g->m_lastlog, "!!!MF:" + state);
        }
    }
    // Makes sure that enough states were seen for the checks above to mean something.
    EXPECT_GE(states, 5);
    // `logged` holds what the log passed on since SetUp, so a single state line among it would
    // fail here.
    for (const std::string& line : logged) EXPECT_EQ(line.find("!!!MF:"), std::string::npos) << line;
}

TEST_F(MotionFlow, AfterAHaltANewStartGoesOnFromTheStoppedStateWithTheGoalKept) {
    Graph* g = Patrol();
    ASSERT_TRUE(g);
    // Halt during the first walk.
    for (int i = 0; i < 30 * 10 && std::string(g->m_curfunc.name) != "S_WALK"; ++i) Step();
    ASSERT_STREQ(g->m_curfunc.name, "S_WALK");
    Step(5);
    bool halted = false;
    MoveAI2_Control::ReqStop([&] { halted = true; });
    // The halt is not immediate: the layer needs a few frames to answer and go inactive.
    for (int i = 0; i < 5 && ai->m_active; ++i) Step();
    ASSERT_TRUE(halted);
    ASSERT_FALSE(ai->m_active);
    ASSERT_FALSE(g->enabled());
    // A state already waiting takes precedence over the running one, since it is what the graph
    // enters on resuming.
    const std::string stoppedAt = g->m_nextfunc ? g->m_nextfunc.name : g->m_curfunc.name;
    const engine::Vec3 goal = g->m_goal;
    const auto flag = MoveAI2_MFControl::V->m_curflg;
    const engine::Vec3 at = m_hamster->position();
    Step(30);
    EXPECT_EQ(m_hamster->position(), at);  // nothing moves while stopped

    Move();
    for (int i = 0; i < 20 && !g->enabled(); ++i) Step();
    ASSERT_TRUE(g->enabled());
    // Enabling alone does not enter the waiting state; that takes one more step.
    Step();
    EXPECT_EQ(stoppedAt, "S_FWD_SUSPICION");  // the halted walk did not arrive
    EXPECT_EQ(g->m_curfunc.name, stoppedAt);
    EXPECT_EQ(g->m_goal, goal);
    // Compared by name, to show that resuming has not moved the patrol on to another flag.
    EXPECT_EQ(MoveAI2_MFControl::V->m_curflg->orgname, flag->orgname);
}

TEST_F(MotionFlow, ATurnLeftWaitingByAHaltIsServedAtOnceWhenTheFlowResumes) {
    Graph* g = Patrol();
    ASSERT_TRUE(g);
    for (int i = 0; i < 30 * 20 && std::string(g->m_curfunc.name) != "S_ROTATE_1"; ++i) Step();
    ASSERT_STREQ(g->m_curfunc.name, "S_ROTATE_1");
    MoveAI2_MFControl* mf = MoveAI2_MFControl::V;
    // The pending callback is the turn's request for the next flag. Stopping in this same gap
    // between frames leaves it unserved.
    ASSERT_TRUE(mf->m_mreqcb);  // the turn asks for its goal
    const std::string reached = mf->m_curflg->flg;
    bool halted = false;
    MoveAI2_Control::ReqStop([&] { halted = true; });
    for (int i = 0; i < 5 && ai->m_active; ++i) Step();
    ASSERT_TRUE(halted);
    EXPECT_TRUE(mf->m_mreqcb);  // still pending: the halt went first
    EXPECT_EQ(mf->m_curflg->flg, reached);
    Step(30);
    // A whole second passes with the request open, and the graph neither moves on nor loses it.
    EXPECT_STREQ(g->m_curfunc.name, "S_ROTATE_1");

    Move();
    // 20 frames are enough for the layer to restart, serve the request and finish the turn.
    for (int i = 0; i < 20 && std::string(g->m_curfunc.name) != "S_WALK"; ++i) Step();
    EXPECT_STREQ(g->m_curfunc.name, "S_WALK");
    EXPECT_FALSE(mf->m_mreqcb);
    // The patrol advances by exactly one group, wrapping from "#A03" to "#A01", so the halt
    // neither skips nor repeats a flag.
    EXPECT_EQ(mf->m_curflg->flg, reached == "#A01" ? "#A02" : reached == "#A02" ? "#A03" : "#A01");
    EXPECT_EQ(g->m_goal, mf->m_curflg->pos);
}

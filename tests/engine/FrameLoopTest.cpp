/*
 * Checks the order of work in a frame: component hooks, scaled time, routines that wait, and the
 * release of destroyed objects. Components write their hooks into a shared trace, and routines
 * write into locals of the test through pointers, so those locals must outlive the routine. Frames
 * last 1/30 s and are counted from 0, which is why a routine that resumes in the sixteenth step
 * reports 15.
 */
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "tests/support/TestWorld.h"

namespace {

// Points to the running test's trace, and is null between tests.
std::vector<std::string>* g_trace = nullptr;

// Logs its hooks as tag and name, so that several components can share one trace.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::string tag = "c") : m_tag(std::move(tag)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // Without a trace the hook passes silently, so a component may outlive the recording.
    void Log(const char* what) {
        if (g_trace) g_trace->push_back(m_tag + "." + what);
    }
    std::string m_tag;
};

// Has no hooks of its own; it is there to start routines on.
class Host : public engine::Component {};

} // namespace

class FrameLoop : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // The world goes down first, while the trace can still take the hooks this may call; only
        // then is the pointer cleared.
        TestWorld::TearDown();
        g_trace = nullptr;
    }
    std::vector<std::string> trace;
};

TEST_F(FrameLoop, LifecycleHooksRunInOrderAndStartPrecedesFirstUpdate) {
    engine::Node* n = engine::Node::Create("n");
    n->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, whereas Start waits for the first frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    trace.clear();
    n->SetActive(false);
    Step();
    n->SetActive(true);
    engine::Node::Destroy(n);
    // The step while inactive added no Update, and Destroy has logged nothing yet, as it waits for
    // the frame end.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    Step();
    EXPECT_EQ(trace.back(), "a.OnDestroy");
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(FrameLoop, UpdatesRunInPreOrderOfTheScene) {
    engine::Node* a = engine::Node::Create("a");
    engine::Node* a1 = engine::Node::Create("a1", a);
    engine::Node* b = engine::Node::Create("b");
    // Added in the order b, a1, a, which differs from the scene's, so the result cannot come from
    // the order of adding.
    b->AddComponent<Recorder>("b");
    a1->AddComponent<Recorder>("a1");
    a->AddComponent<Recorder>("a");
    trace.clear();
    Step();
    std::vector<std::string> updates;
    for (const auto& t : trace)
        if (t.ends_with(".Update")) updates.push_back(t);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "a1.Update", "b.Update"}));
}

TEST_F(FrameLoop, TimeIsScaledConstantWithinAFrameAndFrozenAtScaleZero) {
    Step(30);
    EXPECT_EQ(engine().frameCount(), 30);
    EXPECT_NEAR(engine().time(), 1.0, 1e-9);
    engine().SetTimeScale(0.0);
    Step(30);
    EXPECT_NEAR(engine().time(), 1.0, 1e-9);
    // 60 frames of real time make 2 s, though scaled time stopped at 1 s after the first 30.
    EXPECT_NEAR(engine().realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_EQ(engine().deltaTime(), 0.0);
}

namespace {

// Leaves the frame number of its resumption behind; the tests start from -1, meaning not yet.
engine::Routine WaitHalfSecond(long long* resumedAt) {
    co_await engine::WaitSeconds{0.5};
    *resumedAt = engine::Engine::Current().frameCount();
}

// Never ends by itself. It counts once on being started and once in each frame after that, so n
// frames give n + 1.
engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

// Used by Outer to show when control passes into a nested routine and back.
engine::Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await engine::NextFrame{};
    log->push_back("inner ends");
}

engine::Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer begins");
    co_await Inner(log);
    log->push_back("outer resumes");
}

// Waits on a routine that was started by itself, not nested in this one.
engine::Routine WaitForOther(engine::RoutineHandle other, long long* doneAt) {
    co_await other;
    *doneAt = engine::Engine::Current().frameCount();
}

engine::Routine TwoFrames() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

engine::Routine MarkEndOfFrame(std::vector<std::string>* log) {
    co_await engine::EndOfFrame{};
    log->push_back("end of frame");
}

} // namespace

TEST_F(FrameLoop, RoutineWaitingHalfASecondResumesInTheFirstFrameAtOrPastIt) {
    Host* h = engine::Node::Create("h")->AddComponent<Host>();
    long long resumedAt = -1;
    h->StartRoutine(WaitHalfSecond(&resumedAt));
    // Frames 0 to 14; the last runs at 14/30 = 0.467 s, still too early.
    Step(15);
    EXPECT_EQ(resumedAt, -1);
    Step();
    // Frame 15 (the sixteenth) runs with time 15/30 = 0.5 s.
    EXPECT_EQ(resumedAt, 15);
}

TEST_F(FrameLoop, RoutineWaitingForSecondsNeverResumesAtTimeScaleZero) {
    Host* h = engine::Node::Create("h")->AddComponent<Host>();
    engine().SetTimeScale(0.0);
    long long resumedAt = -1;
    h->StartRoutine(WaitHalfSecond(&resumedAt));
    // Ten seconds of real time, but scaled time stands still and the wait counts in that.
    Step(300);
    EXPECT_EQ(resumedAt, -1);
}

TEST_F(FrameLoop, FirstStepRunsInsideStartAndNestedRoutinesContinueTheCaller) {
    Host* h = engine::Node::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    auto handle = h->StartRoutine(Outer(&log));
    // StartRoutine runs the outer one at once, through the nested one, up to the first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    Step();
    // Both end in the same frame: going back to the caller costs no extra one.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer resumes"}));
    EXPECT_TRUE(handle.IsDone());
}

TEST_F(FrameLoop, RoutineAwaitingAnotherResumesInTheFrameTheOtherEnds) {
    Host* a = engine::Node::Create("a")->AddComponent<Host>();
    Host* b = engine::Node::Create("b")->AddComponent<Host>();
    auto other = a->StartRoutine(TwoFrames());
    long long doneAt = -1;
    b->StartRoutine(WaitForOther(other, &doneAt));
    Step();
    EXPECT_EQ(doneAt, -1);
    Step();
    // The other routine waits twice, in frames 0 and 1, and ends in frame 1; the waiting one goes
    // on in that same frame.
    EXPECT_EQ(doneAt, 1);
}

TEST_F(FrameLoop, EndOfFrameResumesAfterLateUpdate) {
    engine::Node* n = engine::Node::Create("n");
    n->AddComponent<Recorder>("r");
    Host* h = n->AddComponent<Host>();
    h->StartRoutine(MarkEndOfFrame(&trace));
    Step();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back(), "end of frame");
    EXPECT_EQ(trace[trace.size() - 2], "r.LateUpdate");
}

TEST_F(FrameLoop, RoutinesStopWithTheirHostOrItsDeactivation) {
    engine::Node* n = engine::Node::Create("n");
    Host* h = n->AddComponent<Host>();
    int count = 0;
    auto r = h->StartRoutine(CountFrames(&count));
    Step(2);
    // One count at the start and one for each of two frames.
    EXPECT_EQ(count, 3);
    n->SetActive(false);
    Step(2);
    // Switching the node on again does not revive the routine; it has to be started anew.
    n->SetActive(true);
    Step(2);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(r.IsRunning());

    int count2 = 0;
    auto r2 = h->StartRoutine(CountFrames(&count2));
    engine::Component::Destroy(h);
    Step(3);
    // The single count is from the start itself; the destroyed host runs no further step.
    EXPECT_EQ(count2, 1);
    EXPECT_FALSE(r2.IsRunning());
}

TEST_F(FrameLoop, StopRoutineStopsOnlyThatRoutine) {
    Host* h = engine::Node::Create("h")->AddComponent<Host>();
    int a = 0, b = 0;
    auto ra = h->StartRoutine(CountFrames(&a));
    h->StartRoutine(CountFrames(&b));
    h->StopRoutine(ra);
    Step(2);
    // The first was stopped after its starting count, while its neighbour on the same host goes on
    // to 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(FrameLoop, DestroyedComponentCountsAsAbsentAtOnce) {
    engine::Node* n = engine::Node::Create("n");
    Host* h = n->AddComponent<Host>();
    engine::Ref<Host> ref(h);
    engine::Component::Destroy(h);
    // A destroyed component is hidden from references and lookups at once, though the node lists
    // it until the frame end.
    EXPECT_FALSE(ref);
    EXPECT_EQ(n->GetComponent<Host>(), nullptr);
    Step();
    EXPECT_TRUE(n->components().empty());
}

TEST_F(FrameLoop, NodeDestroyedAtFrameEndStaysUntilThen) {
    engine::Node* p = engine::Node::Create("p");
    engine::Node* c = engine::Node::Create("c", p);
    engine::Ref<engine::Node> ref(c);
    engine::Node::Destroy(c);
    // Unlike a component, a node marked for destruction still counts as present, also as a child,
    // until the frame ends.
    EXPECT_TRUE(ref);
    EXPECT_EQ(p->childCount(), 1);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(p->childCount(), 0);
    engine::Node* d = engine::Node::Create("d", p);
    engine::Ref<engine::Node> dref(d);
    // The immediate form needs no step: the reference and the parent's child count change within
    // the call.
    engine::Node::DestroyImmediate(d);
    EXPECT_FALSE(dref);
    EXPECT_EQ(p->childCount(), 0);
}

#pragma once
// The platform layer's world: the scene graph's top level, the frame loop, time, routines and
// the services (resources, preferences, log, random, scenes). One engine is current at a time.
//
// Step() runs one frame in this order:
//   0. the main-thread queue drains: closures that other threads (the advertisement service's
//      callbacks) posted before this point run here, in the order posted; what they post runs
//      in the next frame;
//   1. a scene load requested in an earlier frame arrives;
//   2. frame hooks of the input phase (the input snapshot);
//   3. Start (first frame of a component) and Update of every active, enabled component,
//      in pre-order over the top-level nodes, components in the order they were added;
//   4. routines waiting for the next frame or for scaled time resume;
//   5. LateUpdate of every active, enabled component;
//   6. frame hooks of the render phase;
//   7. routines waiting for the end of the frame resume;
//   8. nodes and components destroyed during the frame are released;
//   9. the clock advances: frame count, delta time (and its smoothed form), scaled and real time;
//  10. the advertisement service (when one was asked for) is handed the new real time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/ads/AdService.h"

namespace engine {

class Resources;
class PreferenceStore;
class SceneManager;

struct EngineOptions {
    std::string resourcesRoot;  // the packaged resources folder
    std::string dataDir;        // the data folder; empty: resolved from the environment
    std::string picturesDir;    // the shared photographs' folder; empty: resolved when one is kept
    unsigned seed = 0;
    bool seeded = false;
    std::unique_ptr<Clock> clock;  // null: a FakeClock at 30 frames per second
    // null: an AdSimulator drawn by AdStandInView, made on first use; under a FakeClock it settles
    // at every frame, so each answer lands in a known frame.
    std::unique_ptr<ads::AdService> ads;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Step();
    void StepFrames(int n) { for (int i = 0; i < n; ++i) Step(); }

    // Time. Constant within a frame.
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    double deltaTime() const { return m_deltaTime; }
    // The scaled frame duration smoothed over recent frames, so one slow frame does not make a
    // mover jump; the clock's nominal frame before the first frame. Under the fake clock it is
    // exactly the step.
    double smoothDeltaTime() const { return m_smoothDeltaTime; }
    double timeScale() const { return m_timeScale; }
    void SetTimeScale(double s) { m_timeScale = s < 0 ? 0 : s; }
    long long frameCount() const { return m_frameCount; }
    // The frame that code runs in: the stepping frame, or the last one run between steps.
    long long currentFrame() const { return m_stepping ? m_frameCount : m_frameCount - 1; }
    double realtimeSinceStartup() const { return m_unscaledTime; }
    Clock& clock() { return *m_clock; }

    // The top level of the scene graph, in creation order.
    const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
    // Destroys every top-level node that is not persistent (a scene load does this).
    void DestroySceneNodes();

    // Hooks run once per frame in the input phase (before updates) or the render phase.
    enum class Phase { Input, Render };
    void AddFrameHook(Phase phase, std::function<void()> hook);

    Resources& resources() { return *m_resources; }
    PreferenceStore& prefs();
    Log& log() { return m_log; }
    Random& random() { return m_random; }
    SceneManager& scenes() { return *m_scenes; }
    // Closures for the main thread, from any thread; drained at the start of each frame.
    MainThreadQueue& mainThread() { return m_mainThread; }
    // The mobile advertisement service.
    ads::AdService& ads();
    const std::string& dataDir() const { return m_dataDir; }
    // The folder chosen for shared photographs; empty when the environment decides (PicturesFolder).
    const std::string& picturesDir() const { return m_picturesDir; }

    // Routine scheduling; components call these through StartRoutine and its kin.
    RoutineHandle StartRoutine(Component* host, Routine r);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(const Component* host);
    std::weak_ptr<RoutineTask> FindTask(const RoutineTask* t) const;

private:
    friend class Node;
    friend class Component;

    void AddRoot(std::unique_ptr<Node> n) { m_roots.push_back(std::move(n)); }
    std::unique_ptr<Node> TakeRoot(Node* n);
    void QueueDestroy(Node* n) { m_destroyNodes.push_back(Ref<Node>(n)); }
    void QueueDestroy(Component* c);
    std::vector<Ref<Component>> SnapshotComponents() const;
    void RunUpdates();
    void RunLateUpdates();
    void ResumeRoutines(RoutineTask::Wait kind);
    void Drive(const std::shared_ptr<RoutineTask>& task);
    void FinishTask(const std::shared_ptr<RoutineTask>& task);
    void ReleaseDestroyed();

    std::unique_ptr<Clock> m_clock;
    // Before the advertisement service, which posts to it and so must go first.
    MainThreadQueue m_mainThread;
    std::unique_ptr<ads::AdService> m_ads;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<SceneManager> m_scenes;
    Log m_log;
    Random m_random;
    std::string m_dataDir;
    std::string m_picturesDir;

    std::vector<std::unique_ptr<Node>> m_roots;
    std::vector<Ref<Node>> m_destroyNodes;
    std::vector<std::pair<Ref<Node>, const Component*>> m_destroyComponents;
    std::vector<std::shared_ptr<RoutineTask>> m_tasks;
    std::vector<std::function<void()>> m_inputHooks;
    std::vector<std::function<void()>> m_renderHooks;

    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_deltaTime = 0.0;
    double m_smoothDeltaTime = 0.0;
    double m_timeScale = 1.0;
    long long m_frameCount = 0;
    bool m_stepping = false;
};

} // namespace engine

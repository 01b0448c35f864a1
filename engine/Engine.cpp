/*
 * Runs the frame loop and owns the top-level nodes, the routine tasks and the services behind
 * them. Step takes a frame through input, updates, routines, late updates and drawing, then
 * releases what was destroyed and advances the time. Components are called from a snapshot of
 * handles, so callbacks may destroy or add some while it is walked. A routine is a task with a
 * stack of coroutine frames, which Drive resumes until the task waits, stops or finishes.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/DataFolder.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ads/AdSimulator.h"
#include "engine/ads/AdStandInView.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// An exponential average over about the last five frames. A frame equal to the average leaves
// it exactly as it is, so a steady clock gives its step unchanged.
double SmoothedFrame(double smoothed, double frame) {
    // From an average of 0.03, a frame of 0.04 gives 0.03 + 0.01 * 0.2 = 0.032.
    constexpr double kWeight = 0.2;
    return frame == smoothed ? smoothed : smoothed + (frame - smoothed) * kWeight;
}
}

Engine::Engine(EngineOptions options)
    : m_clock(options.clock ? std::move(options.clock) : std::make_unique<FakeClock>()),
      m_ads(std::move(options.ads)),
      m_resources(std::make_unique<Resources>(options.resourcesRoot, m_log)),
      m_scenes(std::make_unique<SceneManager>(*this)),
      m_dataDir(ResolveDataFolder(options.dataDir)),
      m_picturesDir(std::move(options.picturesDir)) {
    if (g_current) throw std::logic_error("Only one engine can be current at a time");
    if (options.seeded) m_random.Seed(options.seed);
    m_smoothDeltaTime = m_clock->NominalFrame();
    // Set last, so a constructor that throws leaves no pointer to a dead engine.
    g_current = this;
}

Engine::~Engine() {
    // Persistent nodes go too; newest first, as a scene tears down.
    while (!m_roots.empty()) Node::DestroyImmediate(m_roots.back().get());
    m_tasks.clear();
    // Cleared last, because callbacks run by the teardown may still ask for Engine::Current().
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("No engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

ads::AdService& Engine::ads() {
    if (!m_ads) {
        auto sim = std::make_unique<ads::AdSimulator>(m_mainThread, std::make_unique<ads::AdStandInView>());
        sim->SetSettleOnPublish(dynamic_cast<FakeClock*>(m_clock.get()) != nullptr);
        // Step publishes the time only to a service that exists, so a new one is given the current
        // time here.
        sim->PublishTime(m_unscaledTime);
        m_ads = std::move(sim);
    }
    return *m_ads;
}

PreferenceStore& Engine::prefs() {
    if (!m_prefs) {
        EnsureFolder(m_dataDir);
        m_prefs = std::make_unique<PreferenceStore>(m_dataDir + "/prefs.sqlite3");
        // An error on opening is logged, and the store is handed out all the same.
        if (!m_prefs->lastError().empty()) m_log.Error("Preference store: " + m_prefs->lastError());
    }
    return *m_prefs;
}

void Engine::AddFrameHook(Phase phase, std::function<void()> hook) {
    (phase == Phase::Input ? m_inputHooks : m_renderHooks).push_back(std::move(hook));
}

// Hands ownership of a top-level node to the caller; the other roots keep their order.
std::unique_ptr<Node> Engine::TakeRoot(Node* n) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [n](const auto& p) { return p.get() == n; });
    if (it == m_roots.end()) throw std::logic_error("Node is not a top-level node");
    std::unique_ptr<Node> own = std::move(*it);
    m_roots.erase(it);
    return own;
}

void Engine::DestroySceneNodes() {
    // Destroying a root changes m_roots, so the doomed ones are gathered first, as handles that
    // read null if an earlier destruction took them.
    std::vector<Ref<Node>> doomed;
    for (const auto& r : m_roots)
        if (!r->m_persistent) doomed.emplace_back(r.get());
    for (auto& r : doomed)
        if (Node* n = r.get()) Node::DestroyImmediate(n);
}

std::vector<Ref<Component>> Engine::SnapshotComponents() const {
    std::vector<Ref<Component>> out;
    std::vector<const Node*> stack;
    // Roots and children are pushed in reverse so that they pop in order: a root R with children A
    // (parent of A1) and B gives R, A, A1, B. An inactive node leaves out its whole subtree.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!n->m_activeSelf) continue;
        for (const auto& c : n->m_components) out.emplace_back(c.get());
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

void Engine::RunUpdates() {
    for (auto& ref : SnapshotComponents()) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            if (!c->m_started) {
                // Set before the call, so a Start that throws is logged and not repeated; the next
                // frame goes on to Update.
                c->m_started = true;
                c->Start();
                // Start may have destroyed or disabled its own component.
                if (!ref.get() || !c->isActiveAndEnabled()) continue;
            }
            c->Update();
        } catch (const std::exception& e) {
            m_log.Write(LogType::Exception, e.what());
        }
    }
}

void Engine::RunLateUpdates() {
    for (auto& ref : SnapshotComponents()) {
        Component* c = ref.get();
        // A component that became active after the update snapshot has not had Start yet, so its
        // LateUpdate waits for a later frame.
        if (!c || !c->isActiveAndEnabled() || !c->m_started) continue;
        try {
            c->LateUpdate();
        } catch (const std::exception& e) {
            m_log.Write(LogType::Exception, e.what());
        }
    }
}

RoutineHandle Engine::StartRoutine(Component* host, Routine r) {
    auto task = std::make_shared<RoutineTask>();
    if (!r.valid()) {
        task->finished = true;
        return RoutineHandle(task);
    }
    if (!host || !host->isActiveAndEnabled())
        m_log.Warning("Coroutine couldn't be started because the game object is inactive");
    task->host = Ref<Component>(host);
    // The task takes over the coroutine frame before the host is checked, so DestroyFrames can
    // free a routine that may not start.
    Routine::Handle h = r.release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    if (!host || !host->node() || !host->node()->activeInHierarchy() || !host->IsAlive()) {
        task->stopped = true;
        task->DestroyFrames();
        return RoutineHandle(task);
    }
    // Listed before its first step, so FindTask and StopRoutinesOf can find it while that step
    // runs.
    m_tasks.push_back(task);
    Drive(task);
    return RoutineHandle(task);
}

// The innermost routine is last on the stack. One that ends is popped and its caller resumed at
// once; one that waits ends the drive. The running flag turns away nested calls for the same task.
void Engine::Drive(const std::shared_ptr<RoutineTask>& task) {
    if (task->running || task->finished || task->stopped) return;
    task->running = true;
    while (!task->stack.empty() && !task->stopped) {
        task->wait = RoutineTask::Wait::None;
        Routine::Handle h = task->stack.back();
        const size_t depth = task->stack.size();
        h.resume();
        if (task->stopped) break;
        if (h.done()) {
            // Taken out first, since destroy() frees the promise that holds it.
            std::exception_ptr err = h.promise().error;
            h.destroy();
            task->stack.pop_back();
            if (err) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& e) {
                    m_log.Write(LogType::Exception, e.what());
                } catch (...) {
                    m_log.Write(LogType::Exception, "unknown exception in a routine");
                }
                // An error ends the callers on the stack too, without resuming them; the task then
                // counts as finished, so its waiters go on.
                task->DestroyFrames();
            }
            continue;  // the caller goes on in the same frame
        }
        if (task->stack.size() > depth) continue;  // a nested routine was pushed: run it now
        if (task->wait == RoutineTask::Wait::None) {  // a bare suspend waits a frame
            task->wait = RoutineTask::Wait::NextFrame;
            task->waitFrame = currentFrame();
        }
        task->running = false;
        return;
    }
    task->running = false;
    if (task->stopped) {
        task->DestroyFrames();
        return;
    }
    FinishTask(task);
}

void Engine::FinishTask(const std::shared_ptr<RoutineTask>& task) {
    task->finished = true;
    // Moved out so that the loop does not walk a list that resumed routines could change.
    auto waiters = std::move(task->waiters);
    for (auto& w : waiters) {
        auto t = w.lock();
        if (!t || t->stopped || t->finished || t->wait != RoutineTask::Wait::Task) continue;
        // The waiter may have moved on to another task since it was listed, so only one still
        // waiting for this task is resumed.
        if (t->waitTask.lock() != task) continue;
        if (!t->host || !t->host->node() || !t->host->node()->activeInHierarchy()) continue;
        Drive(t);
    }
}

void Engine::StopRoutine(const RoutineHandle& h) {
    const auto& t = h.m_task;
    if (!t || t->finished) return;
    t->stopped = true;
    // A routine that stops itself is still executing, so its frames are left for Drive to destroy
    // once it has suspended.
    if (!t->running) t->DestroyFrames();
}

void Engine::StopRoutinesOf(const Component* host) {
    for (auto& t : m_tasks) {
        if (t->finished || t->stopped || !host || t->host.get() != host) continue;
        // The task is only marked here and stays in m_tasks until ReleaseDestroyed, so loops over
        // the list are not disturbed.
        t->stopped = true;
        if (!t->running) t->DestroyFrames();
    }
}

// Turns the raw pointer kept in a promise back into a weak handle, empty when the task is not
// listed.
std::weak_ptr<RoutineTask> Engine::FindTask(const RoutineTask* t) const {
    for (const auto& p : m_tasks)
        if (p.get() == t) return p;
    return {};
}

void Engine::ResumeRoutines(RoutineTask::Wait kind) {
    // A copy, because a resumed routine may start others and grow m_tasks.
    const auto tasks = m_tasks;
    for (const auto& t : tasks) {
        if (t->finished || t->stopped || t->wait != kind) continue;
        Component* host = t->host.get();
        // An inactive node ends the routine for good; disabling just the component does not.
        if (!host || !host->node() || !host->node()->activeInHierarchy()) {
            t->stopped = true;
            t->DestroyFrames();
            continue;
        }
        bool due = false;
        switch (kind) {
        // A wait stamped with frame 7 is due in frame 8 here, while an end-of-frame wait stamped 7
        // is due at the end of frame 7 itself.
        case RoutineTask::Wait::NextFrame: due = m_frameCount > t->waitFrame; break;
        case RoutineTask::Wait::EndOfFrame: due = t->waitFrame <= m_frameCount; break;
        // The small margin absorbs rounding in the summed time, so a wait until 1.0 is due at
        // 0.9999999999.
        case RoutineTask::Wait::Seconds: due = m_time + 1e-9 >= t->waitUntil; break;
        default: break;
        }
        if (due) Drive(t);
    }
}

// The raw pointer may dangle once the node is gone, so the node's handle is kept with it to tell.
void Engine::QueueDestroy(Component* c) { m_destroyComponents.emplace_back(Ref<Node>(c->node()), c); }

void Engine::ReleaseDestroyed() {
    // Nodes queued by callbacks during this loop go into the emptied list and wait for the next
    // frame.
    auto nodes = std::move(m_destroyNodes);
    for (auto& r : nodes)
        if (Node* n = r.get()) Node::DestroyImmediate(n);
    auto comps = std::move(m_destroyComponents);
    for (auto& [nodeRef, c] : comps) {
        // A component whose node went with its subtree is released already.
        Node* n = nodeRef.get();
        if (!n) continue;
        std::erase_if(n->m_components, [c = c](const auto& p) { return p.get() == c; });
    }
    for (auto& t : m_tasks)
        if (!t->finished && !t->stopped && !t->host) {
            t->stopped = true;
            t->DestroyFrames();
        }
    std::erase_if(m_tasks, [](const auto& t) { return t->finished || t->stopped; });
}

void Engine::Step() {
    if (m_stepping) throw std::logic_error("Engine::Step is not re-entrant");
    m_stepping = true;
    m_mainThread.Drain([this](const char* what) { m_log.Write(LogType::Exception, what); });
    // Comes before the update snapshot, so active nodes added by a load are updated in this same
    // frame.
    m_scenes->ProcessPendingLoad();
    for (auto& h : m_inputHooks) h();
    RunUpdates();
    ResumeRoutines(RoutineTask::Wait::NextFrame);
    ResumeRoutines(RoutineTask::Wait::Seconds);
    RunLateUpdates();
    for (auto& h : m_renderHooks) h();
    ResumeRoutines(RoutineTask::Wait::EndOfFrame);
    ReleaseDestroyed();
    const double real = m_clock->EndFrame();
    // Frame count and times move only here, so the callbacks of one frame all see the same values.
    // With 0.04 real seconds and a time scale of 0.5, m_time gains 0.02 and m_unscaledTime 0.04.
    m_frameCount += 1;
    m_deltaTime = real * m_timeScale;
    m_smoothDeltaTime = SmoothedFrame(m_smoothDeltaTime, m_deltaTime);
    m_time += m_deltaTime;
    m_unscaledTime += real;
    if (m_ads) m_ads->PublishTime(m_unscaledTime);
    m_stepping = false;
}

} // namespace engine

#pragma once
// Resumable routines: C++20 coroutines hosted on a component and stepped by the frame loop.
//
//   engine::Routine Blink(Node* n) {
//       for (;;) { n->SetActive(!n->activeSelf()); co_await engine::WaitSeconds{0.5}; }
//   }
//   host->StartRoutine(Blink(node));
//
// A routine waits with co_await on NextFrame, EndOfFrame, WaitSeconds (scaled time), a nested
// Routine (run at once, in the same task) or a RoutineHandle (another running routine). The first
// step runs inside StartRoutine. A routine stops when stopped, when its host is destroyed, or
// when the host's node is deactivated.
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::exception_ptr error;
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_h); }
    Handle release() { Handle h = m_h; m_h = {}; return h; }

    // co_await on a Routine runs it nested: the awaiting routine goes on once it has ended.
    bool await_ready() const noexcept { return !m_h; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_h;
};

// A started routine, as its host and other routines see it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineTask> t) : m_task(std::move(t)) {}
    // True once the routine has run to its end (a stopped routine is not done).
    bool IsDone() const;
    bool IsRunning() const;
    bool operator==(const RoutineHandle& o) const { return m_task == o.m_task; }

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}

private:
    friend class Engine;
    // Holds the record only (its frames go when it ends or stops), so IsDone stays readable.
    std::shared_ptr<RoutineTask> m_task;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the scaled game time has passed the moment of the wait plus the seconds.
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The scheduler's record of one started routine and its nested callees.
struct RoutineTask {
    enum class Wait { None, NextFrame, EndOfFrame, Seconds, Task };

    Ref<Component> host;
    std::vector<Routine::Handle> stack;
    Wait wait = Wait::None;
    long long waitFrame = 0;
    double waitUntil = 0.0;
    std::weak_ptr<RoutineTask> waitTask;
    std::vector<std::weak_ptr<RoutineTask>> waiters;
    bool finished = false;
    bool stopped = false;
    bool running = false;

    ~RoutineTask();
    void DestroyFrames();
};

} // namespace engine

/*
 * Ties suspended coroutines to the task record that drives them. An awaiting routine finds its
 * task through its promise and notes there what it waits for, or pushes a nested routine on the
 * task's stack. The innermost routine is at the back, and the task destroys whatever frames are
 * left there.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine {

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = o.m_h;
        o.m_h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

void Routine::await_suspend(Handle parent) {
    RoutineTask* task = parent.promise().task;
    // Releasing empties this Routine, so its destructor won't destroy the frame that the stack now
    // holds.
    Handle child = release();
    // Set before the child runs, because the child's own awaits look up the task in its promise.
    child.promise().task = task;
    task->stack.push_back(child);  // the task's driver runs the child next
}

bool RoutineHandle::IsDone() const { return m_task && m_task->finished; }

bool RoutineHandle::IsRunning() const { return m_task && !m_task->finished && !m_task->stopped; }

bool RoutineHandle::await_ready() const noexcept { return !m_task || m_task->finished; }

void RoutineHandle::await_suspend(Routine::Handle waiting) {
    RoutineTask* task = waiting.promise().task;
    task->wait = RoutineTask::Wait::Task;
    task->waitTask = m_task;
    // The link goes both ways, with weak pointers on both sides so that the two records don't keep
    // each other alive.
    if (m_task) m_task->waiters.push_back(Engine::Current().FindTask(task));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    task->wait = RoutineTask::Wait::NextFrame;
    task->waitFrame = Engine::Current().currentFrame();
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    task->wait = RoutineTask::Wait::EndOfFrame;
    task->waitFrame = Engine::Current().currentFrame();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    task->wait = RoutineTask::Wait::Seconds;
    task->waitUntil = Engine::Current().time() + seconds;
}

RoutineTask::~RoutineTask() { DestroyFrames(); }

void RoutineTask::DestroyFrames() {
    // Innermost first: a caller's frame outlives its callee's.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

} // namespace engine

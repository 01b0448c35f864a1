#pragma once
// A queue of timed steps: each step runs once per Update, seeing the seconds since it began,
// until it calls Done; then the next queued step begins.
#include <deque>
#include <functional>
#include <memory>

class StateSequencer {
public:
    struct Item {
        std::function<void(double)> func;
    };

    // Appends a step.
    void Command(std::function<void(double)> action);
    // Advances by dt seconds and runs the current step (a new step starts at 0 elapsed seconds).
    void Update(double dt);
    // Ends the current step; the next Update takes the next queued one.
    void Done() { m_curState.reset(); }
    // Whether no step waits in the queue (the current one is not counted).
    bool IsEmpty() const { return m_queue.empty(); }

    std::deque<std::shared_ptr<Item>> m_queue;
    double m_elapsed = 0.0;
    std::shared_ptr<Item> m_curState;
    std::shared_ptr<Item> m_nextState;
};

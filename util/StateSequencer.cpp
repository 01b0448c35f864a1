#include "util/StateSequencer.h"

void StateSequencer::Command(std::function<void(double)> action) {
    m_queue.push_back(std::make_shared<Item>(Item{std::move(action)}));
}

void StateSequencer::Update(double dt) {
    m_elapsed += dt;
    if (!m_curState && !m_queue.empty()) {
        m_nextState = m_queue.front();
        m_queue.pop_front();
    }
    if (m_nextState) {
        m_curState = std::move(m_nextState);
        m_nextState.reset();
        m_elapsed = 0.0;
    }
    // Held here as well: the step may call Done, which drops the sequencer's own reference.
    if (const std::shared_ptr<Item> step = m_curState)
        if (step->func) step->func(m_elapsed);
}

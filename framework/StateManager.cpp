/*
 * Steps a state machine. Every transition, sub-states included, only writes m_nextfunc, and
 * update() makes it current, records it and calls it with bFirst true.
 */
#include "framework/StateManager.h"

#include <cstring>

#include "debug/DebugPrimary.h"
#include "framework/Debug.h"

void StateManager::update() {
    for (;;) {
        bool bFirst = false;
        if (m_nextfunc) {
            m_transitions.Add(m_curfunc.name, m_nextfunc.name);
            m_curfunc = m_nextfunc;
            // Emptied before the state runs, so that a successor set during the call is kept.
            m_nextfunc = {};
            bFirst = true;
            if (DebugPrimary::USE_UI_STATEMACHINE_LOG().m_use() && std::strcmp(GetClassName(), "CameraControl") != 0)
                Debug::Log(std::string("Into .. ") + m_curfunc.name + "@" + GetClassName());
        }
        // Cleared before each call, so a state has to ask again every time it wants another pass.
        m_noWait = false;
        if (!m_curfunc) break;
        m_curfunc(bFirst);
        if (!m_noWait) break;
    }
    // An action may add or clear actions: index afresh and call a copy.
    for (size_t i = 0; m_updatefuncs && i < m_updatefuncs->size(); ++i)
        if (auto f = (*m_updatefuncs)[i]) f();
}

void StateManager::UpdateFunc_add(std::function<void()> action) {
    if (!m_updatefuncs) m_updatefuncs.emplace();
    m_updatefuncs->push_back(std::move(action));
}

void StateManager::GoSubState(const State& next, const State& back) {
    // The newest return state is at the front, so nested sub-states return in reverse order.
    m_callstack.push_front(back);
    m_nextfunc = next;
}

void StateManager::ReturnState() {
    // Without a stored return state, a next state that is already set stays as it is.
    if (m_callstack.empty()) return;
    m_nextfunc = m_callstack.front();
    m_callstack.pop_front();
}

#pragma once
// The small state pattern of the background logic machines: a current and a next state, the
// no-wait flag and a stack of return states for sub-chains. A state chooses the next state only
// while none is chosen yet; NoWait runs it within the same step. The owner derives from
// StateStepper<Owner> next to its component base and calls Step once per frame.
#include <deque>

#include "framework/StateRef.h"
#include "framework/TransitionRecord.h"

template <class Owner>
class StateStepper {
public:
    using State = StateRef<Owner>;

    State m_curfunc;
    State m_nextfunc;
    bool m_noWait = false;
    // Return states of sub-chains, newest first.
    std::deque<State> m_callstack;
    // The last transitions, for a failing test's message.
    TransitionRecord m_transitions;

protected:
    // Enters the next state when one is chosen and runs the current one; again while NoWait.
    void Step() {
        do {
            bool bFirst = false;
            if (m_nextfunc) {
                m_transitions.Add(m_curfunc.name, m_nextfunc.name);
                m_curfunc = m_nextfunc;
                m_nextfunc = {};
                bFirst = true;
            }
            m_noWait = false;
            if (!m_curfunc) return;
            m_curfunc(bFirst);
        } while (m_noWait);
    }
    // The next state, entered at the next step (GoNextFrame) or within this one (GoNow); kept
    // when one is chosen already.
    void GoNextFrame(const State& s) {
        if (!m_nextfunc) m_nextfunc = s;
    }
    void GoNow(const State& s) {
        GoNextFrame(s);
        NoWait();
    }
    void NoWait() { m_noWait = true; }
    // Enters next, to come back to back when the sub-chain returns.
    void GoSubState(const State& next, const State& back) {
        m_callstack.push_front(back);
        m_nextfunc = next;
    }
    // Enters the newest return state; false, with nothing changed, when there is none.
    bool ReturnState() {
        if (m_callstack.empty()) return false;
        m_nextfunc = m_callstack.front();
        m_callstack.pop_front();
        return true;
    }
};

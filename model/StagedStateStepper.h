#pragma once
// The state pattern of StateManager for logic machines that are scene components: a current and
// a next state, a staged next state that a state chooses (SetNextState) and promotes when it
// is done (GoNextState), and the no-wait flag that runs the next
// state within the same step. The owner derives from StagedStateStepper<Owner> next to its
// component base and calls Step once per frame.
//
//   void S_WAIT(bool bFirst) {
//       if (!m_done) return;                 // nothing to do yet
//       SetNextState(ST(S_NEXT));
//       NoWait();                            // S_NEXT runs in this frame
//       GoNextState();
//   }
#include "framework/StateRef.h"

template <class Owner>
class StagedStateStepper {
public:
    using State = StateRef<Owner>;

    State m_curfunc;
    State m_nextfunc;
    State m_tempfunc;
    bool m_noWait = false;

    bool CheckState(const State& s) const { return m_curfunc == s; }

protected:
    // Enters the promoted state when there is one and runs the current one; again while NoWait.
    void Step() {
        do {
            bool bFirst = false;
            if (m_nextfunc) {
                m_curfunc = m_nextfunc;
                m_nextfunc = {};
                bFirst = true;
            }
            m_noWait = false;
            if (!m_curfunc) return;
            m_curfunc(bFirst);
        } while (m_noWait);
    }
    void SetNextState(const State& s) { m_tempfunc = s; }
    bool HasNextState() const { return static_cast<bool>(m_tempfunc); }
    // Promotes the staged state: it is entered at the next step (or in this one after NoWait).
    void GoNextState() {
        if (!m_tempfunc) return;
        m_nextfunc = m_tempfunc;
        m_tempfunc = {};
    }
    void NoWait() { m_noWait = true; }
};

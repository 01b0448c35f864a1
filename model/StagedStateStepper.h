#pragma once
// The state pattern of StateManager for logic machines that are scene components: the small
// pattern of StateStepper (current and next state, no-wait flag) plus a staged next state that a
// state chooses (SetNextState) and promotes when it is done (GoNextState). The owner derives
// from StagedStateStepper<Owner> next to its component base and calls Step once per frame.
//
//   void S_WAIT(bool bFirst) {
//       if (!m_done) return;                 // nothing to do yet
//       GoNow(ST(S_NEXT));                   // S_NEXT runs in this frame
//   }
//
// GoNextFrame and GoNow keep a state that a branch staged already (br_YES, an earlier
// SetNextState) and promote it; the plain SetNextState / GoNextState pair stays for the states
// that stage in one place and promote in another.
#include "framework/StateStepper.h"

template <class Owner>
class StagedStateStepper : public StateStepper<Owner> {
public:
    using State = typename StateStepper<Owner>::State;

    State m_tempfunc;

protected:
    void SetNextState(const State& s) { m_tempfunc = s; }
    bool HasNextState() const { return static_cast<bool>(m_tempfunc); }
    // Promotes the staged state: it is entered at the next step (or in this one after NoWait).
    void GoNextState() {
        if (!m_tempfunc) return;
        this->m_nextfunc = m_tempfunc;
        m_tempfunc = {};
    }
    // Stages s unless a state is staged already, then promotes the staged one: it is entered at
    // the next step (GoNextFrame) or within this one (GoNow).
    void GoNextFrame(const State& s) {
        if (!HasNextState()) SetNextState(s);
        GoNextState();
    }
    void GoNow(const State& s) {
        GoNextFrame(s);
        this->NoWait();
    }
};

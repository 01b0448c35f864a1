#pragma once
// The callbacks a machine hands to another object that answers later: a FlagRaiser sets one of
// the machine's bool members, which a state polls; AnswerOnce hands a pending answer over once.
//
//   toilet->m_reqcb = RaiseFlag(this, &LogicCalcControl::m_toiletDone);   // polled by a state
//   AnswerOnce(m_reqcb, LogicResult::END);                                 // the request is done
#include <functional>
#include <utility>

#include "engine/Object.h"

// Sets one bool member of a machine when called. It holds the machine through an engine::Ref, so
// a call that comes after the machine is gone does nothing. The arguments of the call (a window's
// name, a result) are ignored: the flag only says that the answer came, so one raiser fits every
// callback shape.
template <class Machine>
class FlagRaiser {
public:
    FlagRaiser(Machine* machine, bool Machine::*flag) : m_machine(machine), m_flag(flag) {}

    template <class... Ignored>
    void operator()(Ignored&&...) const {
        if (Machine* m = m_machine.get()) m->*m_flag = true;
    }

private:
    engine::Ref<Machine> m_machine;
    bool Machine::*m_flag;
};

// RaiseFlag(this, &Foo::m_done): the raiser of this machine's flag.
template <class Machine>
FlagRaiser<Machine> RaiseFlag(Machine* machine, bool Machine::*flag) {
    return FlagRaiser<Machine>(machine, flag);
}

// Calls the pending callback with the answer and leaves it empty; it is taken out before the
// call, so a callback that asks again is kept for the next answer, never lost or called twice.
// Nothing happens when no callback is pending.
template <class... Params, class... Args>
void AnswerOnce(std::function<void(Params...)>& pending, Args&&... answer) {
    if (auto cb = std::exchange(pending, nullptr)) cb(std::forward<Args>(answer)...);
}

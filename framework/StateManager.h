#pragma once
// Base of every state machine. A state is a member function S_<NAME>(bool bFirst); update()
// enters the next state when one was promoted, runs the current state, repeats both in the same
// step while the state asked for NoWait, then runs the per-frame actions.
//
//   class FooControl : public StateManager {
//       HAM_MACHINE(FooControl)
//   public:
//       void S_START(bool bFirst) { GoNextFrame(ST(S_END)); }
//       void S_END(bool bFirst) { if (HasNextState()) GoNextState(); }
//   };
//
// The two transition verbs: GoNextFrame(s) stages s unless a branch staged a state already
// (br_YES, an earlier SetNextState), then promotes the staged state, entered at the next update;
// GoNow(s) does the same and lets the next state run within this update.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/TypeRegistry.h"
#include "framework/EventManager.h"
#include "framework/StateRef.h"
#include "framework/TransitionRecord.h"

class StateManagerGetEventManInterface {
public:
    virtual ~StateManagerGetEventManInterface() = default;
    virtual EventManager* GetEventManager() = 0;
};

class StateManager : public engine::Object, public StateManagerGetEventManInterface {
public:
    using StateOwner = StateManager;
    using State = StateRef<StateManager>;

    StateManager() = default;
    ~StateManager() override = default;

    // Overridable operations, in slot order.
    EventManager* GetEventManager() override { return m_eventmanager; }
    virtual void Start() {}
    virtual bool IsEnd() { return false; }
    // The class name: registry key and trace name.
    virtual const char* GetClassName() const { return "StateManager"; }
    std::string ToString() const override { return GetClassName(); }

    void update();
    void SetNextState(const State& s) { m_tempfunc = s; }
    bool HasNextState() const { return static_cast<bool>(m_tempfunc); }
    void GoNextState() { m_nextfunc = m_tempfunc; m_tempfunc = {}; }
    void GoNextFrame(const State& s) {
        if (!HasNextState()) SetNextState(s);
        GoNextState();
    }
    void GoNow(const State& s) {
        GoNextFrame(s);
        NoWait();
    }
    void Goto(const State& s) { m_nextfunc = s; }
    bool CheckState(const State& s) const { return m_curfunc == s; }
    void NoWait() { m_noWait = true; }
    void UpdateFunc_add(std::function<void()> action);
    void UpdateFunc_clear() { m_updatefuncs.reset(); }
    std::string GetStateName() const { return m_curfunc ? m_curfunc.name : ""; }
    void Init() { m_curfunc = {}; m_nextfunc = {}; m_tempfunc = {}; }
    void SetEventMan(EventManager* q) { m_eventmanager = q; }
    void GoSubState(const State& next, const State& back);
    void ReturnState();

    EventManager* m_eventmanager = nullptr;
    State m_curfunc;
    State m_nextfunc;
    State m_tempfunc;
    std::optional<std::vector<std::function<void()>>> m_updatefuncs;
    bool m_noWait = false;
    void* m_parent = nullptr;  // the hosting object (the screen host stores itself here)
    std::deque<State> m_callstack;
    // The last transitions, for a failing test's message.
    TransitionRecord m_transitions;
};

using MachineFactory = engine::TypeRegistry<StateManager>;

// The common body of every concrete machine class: its name, Start (selects S_START), IsEnd
// (tests S_END), and its own yes/no flag with br_YES / br_NO.
#define HAM_MACHINE(Class)                                                              \
public:                                                                                 \
    static constexpr const char* ClassName = #Class;                                    \
    const char* GetClassName() const override { return #Class; }                        \
    void Start() override { m_nextfunc = ST(S_START); }                                 \
    bool IsEnd() override { return CheckState(ST(S_END)); }                             \
    bool m_bYesNo = false;                                                              \
    void br_YES(const State& s) { if (!HasNextState() && m_bYesNo) SetNextState(s); }   \
    void br_NO(const State& s) { if (!HasNextState() && !m_bYesNo) SetNextState(s); }   \
                                                                                        \
private:

// Registers a machine class under its class name: HAM_REGISTER_MACHINE(UIMainControl);
#define HAM_REGISTER_MACHINE(Class)                                                     \
    [[maybe_unused]] static const bool ham_registered_##Class =                         \
        MachineFactory::Register(#Class, [] { return std::make_unique<Class>(); })

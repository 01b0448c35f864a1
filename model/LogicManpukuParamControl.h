#pragma once
// The satiety clock: while enabled, hunger and thirst fall with the passing time
// (LogicItemUtil::calc_update, at most once every 20 seconds); on request it brings them up to
// date at once, switches itself on or off, or sets up a new hamster's starting parameters.
//
// A scene component with its own small state machine: a state sets the next state directly (only
// when none is chosen yet); every state here takes one frame. A request is written into m_req,
// then m_reqcb; the machine serves it before its next decay step, calls the callback once, clears
// it and resets m_req to none. A request written before the previous one was taken replaces it.
//
//   LogicManpukuParamControl::V->m_req = LogicManpukuParamControl::Mode::forcecalc;
//   LogicManpukuParamControl::V->m_reqcb = [this] { m_bCalcDone = true; };
#include <deque>
#include <functional>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

class LogicManpukuParamControl : public engine::Component, public StateStepper<LogicManpukuParamControl> {
public:
    using StateOwner = LogicManpukuParamControl;
    using State = StateStepper<LogicManpukuParamControl>::State;

#define LOGICMANPUKUPARAMCONTROL_MODE_VALUES(X) X(none, 0) X(init, 1) X(enable, 2) X(disable, 3) X(forcecalc, 4)
    // What a request asks for; none (and any other value) is answered with the callback alone.
    ENUM_CLASS(Mode, LOGICMANPUKUPARAMCONTROL_MODE_VALUES);

    // The live instance, set when the machine initialises and cleared when it is destroyed.
    static inline LogicManpukuParamControl* V = nullptr;

    LogicManpukuParamControl() = default;
    ~LogicManpukuParamControl() override;

    void Start() override;
    void Update() override;
    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &LogicManpukuParamControl::S_END; }

    // Switches the periodic decay on or off.
    void enable_calc(bool b) { m_calc_enable = b; }
    // Brings hunger and thirst up to date now; without force only 20 seconds after the last time.
    void calc(bool bForce);
    // The starting parameters of a new hamster; the key table is not saved here.
    void set_param_init();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECKREQ(bool bFirst);
    void S_CHECKENABLE(bool bFirst);
    void S_ELAPSED(bool bFirst);
    void S_IS_INIT(bool bFirst);
    void S_INITPARAM(bool bFirst);
    void S_TO_ENABLE(bool bFirst);
    void S_TO_DIABLE(bool bFirst);
    void S_FOCE_CALC(bool bFirst);
    void S_TO_ENABLE2(bool bFirst);
    void S_CB(bool bFirst);
    void S_END(bool bFirst);

    // The periodic decay runs while true; flows also write it directly.
    bool m_calc_enable = false;
    // The request: acted on while the callback is set.
    Mode m_req = Mode::none;
    std::function<void()> m_reqcb;

private:
    State StateFor(Mode m);
};

ENUM_INFO(LogicManpukuParamControl::Mode, LOGICMANPUKUPARAMCONTROL_MODE_VALUES)

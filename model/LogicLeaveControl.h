#pragma once
// The life-cycle logic: answers the main flow's enter-home and leave-home notices and the
// application's background, return and 60-second timer notices. It keeps G::b_ai_ok (whether the
// away-time calculation has run since the player last arrived on the home screen) and moves the
// away time stamp to now while the player stays on the home screen.
//
// A scene component with its own small state machine: a state sets the next state directly (only
// when none is chosen yet), NoWait runs it in the same frame, and sub-chains return through
// m_callstack (GoSubState / ReturnState).
//
// Requests are queued: Req(e, reqcb) appends, and the machine answers every request exactly once,
// in the order asked, each in the frame in which it takes it up. A newer request never replaces
// one still waiting, so no caller is left without its answer. m_e and m_reqcb hold the request
// the machine has taken up; callers ask only through Req.
//
//   LogicLeaveControl::V->Req(LogicLeaveControl::E::enter_home, [this](LogicLeaveControl::R r) {
//       m_rLLC = r;
//       m_bLLC = true;
//   });
#include <cstddef>
#include <deque>
#include <functional>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

class LogicLeaveControl : public engine::Component, public StateStepper<LogicLeaveControl> {
public:
    using StateOwner = LogicLeaveControl;
    using State = StateStepper<LogicLeaveControl>::State;

    // clang-format off
#define LOGICLEAVECONTROL_E_VALUES(X) \
    X(none, 0) X(tuto_end, 1) X(enter_home, 2) X(leave_home, 3) \
    X(back_home, 4) X(go_backend, 5) X(ret_backend, 6) X(timer, 7)
    // clang-format on
#define LOGICLEAVECONTROL_R_VALUES(X) X(none, 0) X(call_aiplay, 1)
    // The life-cycle events.
    ENUM_CLASS(E, LOGICLEAVECONTROL_E_VALUES);
    // The answer: call_aiplay means the caller must run the away-time calculation now.
    ENUM_CLASS(R, LOGICLEAVECONTROL_R_VALUES);

    using ReqCallback = std::function<void(R)>;

    // The live instance, set when the machine initialises and cleared when it is destroyed.
    static inline LogicLeaveControl* V = nullptr;

    LogicLeaveControl() = default;
    ~LogicLeaveControl() override;

    void Start() override;
    void Update() override;
    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &LogicLeaveControl::S_END; }

    // Asks for e; reqcb is called once with the answer. A request without a callback is ignored.
    void Req(E e, ReqCallback reqcb);
    // Requests asked for and not yet taken up.
    std::size_t PendingRequests() const { return m_requests.size(); }

    // Property over G::b_ai_ok.
    static bool m_ai_ok();
    static void set_m_ai_ok(bool v);

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQUEST(bool bFirst);
    void S_CHECK_NOT_AIPLAY(bool bFirst);
    void S_SELECT_EVENT(bool bFirst);
    void S_START_GAME(bool bFirst);
    void S_ENTER_HOME(bool bFirst);
    void S_AI_CALC(bool bFirst);
    void S_AI_CALC1(bool bFirst);
    void S_LEAVE_HOME(bool bFirst);
    void S_RETURN_FROM_BACKEND(bool bFirst);
    void S_GO_BACKEND(bool bFirst);
    void S_CALL_RECTIME1(bool bFirst);
    void S_TIMER(bool bFirst);
    void S_CALL_RECTIME3(bool bFirst);
    void S_SUB_RECTIME(bool bFirst);
    void S_SUB_CALC_SATIETY(bool bFirst);
    void S_SUB_CALC_THIRSTY(bool bFirst);
    void S_RECORD_TIME(bool bFirst);
    void S_RECORD_TIME1(bool bFirst);
    void S_SUB_RECTIME_RETURN(bool bFirst);
    void S_AI_OK_FALSE(bool bFirst);
    void S_CB_NORESULT(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);
    void S_END(bool bFirst);

    // The request in hand: its event (kept after the answer) and its callback (cleared once called).
    E m_e = E::none;
    ReqCallback m_reqcb;

private:
    struct Request {
        E e;
        ReqCallback reqcb;
    };

    // Enters the newest return state; without one the request is still answered (none).
    void ReturnState();
    // Moves the oldest waiting request into m_e / m_reqcb.
    bool TakeRequest();
    State StateFor(E e);

    std::deque<Request> m_requests;
};

ENUM_INFO(LogicLeaveControl::E, LOGICLEAVECONTROL_E_VALUES)
ENUM_INFO(LogicLeaveControl::R, LOGICLEAVECONTROL_R_VALUES)

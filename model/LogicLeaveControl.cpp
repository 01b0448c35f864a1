#include "model/LogicLeaveControl.h"

#include <string>
#include <utility>

#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/GameTime.h"

namespace {

// The home screen's class name, as the main flow puts it on the UI stack.
constexpr const char* kHomeScreen = "UIHomeControl";

bool HomeScreenOnTop() {
    const auto top = G::current_ui();
    return top && *top == kHomeScreen;
}

}  // namespace

LogicLeaveControl::~LogicLeaveControl() {
    if (V == this) V = nullptr;
}

void LogicLeaveControl::Start() { m_nextfunc = ST(S_START); }

void LogicLeaveControl::Update() {
    if (IsEnd()) return;
    Step();
}

void LogicLeaveControl::Req(E e, ReqCallback reqcb) {
    // Without a callback there is nobody to answer: such a request is never handled.
    if (!reqcb) return;
    m_requests.push_back(Request{e, std::move(reqcb)});
}

bool LogicLeaveControl::m_ai_ok() { return G::b_ai_ok; }

void LogicLeaveControl::set_m_ai_ok(bool v) { G::b_ai_ok = v; }

void LogicLeaveControl::ReturnState() {
    if (StateStepper::ReturnState()) return;
    // Only a sub-chain returns, and entering one pushes its return state; still, the caller
    // must get its answer.
    Debug::LogError("Unexpected! {5B0E3C7A-8D41-4F2E-9A63-1C7D2E845F90} Return without a return state.");
    m_nextfunc = ST(S_CB_NORESULT);
}

bool LogicLeaveControl::TakeRequest() {
    if (m_requests.empty()) return false;
    m_e = m_requests.front().e;
    m_reqcb = std::move(m_requests.front().reqcb);
    m_requests.pop_front();
    return true;
}

LogicLeaveControl::State LogicLeaveControl::StateFor(E e) {
    switch (e) {
        case E::tuto_end:
            return ST(S_START_GAME);
        case E::enter_home:
            return ST(S_ENTER_HOME);
        case E::leave_home:
            return ST(S_LEAVE_HOME);
        case E::go_backend:
            return ST(S_GO_BACKEND);
        case E::ret_backend:
            return ST(S_RETURN_FROM_BACKEND);
        case E::timer:
            return ST(S_TIMER);
        default:
            return ST(S_CB_NORESULT);  // none, back_home and values outside the table
    }
}

void LogicLeaveControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void LogicLeaveControl::S_INIT(bool bFirst) {
    if (bFirst) {
        V = this;
        set_m_ai_ok(false);
        // Requests asked for before this point stay queued: each still gets its answer.
        m_e = E::none;
        m_reqcb = nullptr;
    }
    GoNextFrame(ST(S_WAIT_REQUEST));
}

void LogicLeaveControl::S_WAIT_REQUEST(bool) {
    if (!m_reqcb) TakeRequest();
    if (!m_reqcb) return;  // nothing to do yet
    GoNow(ST(S_CHECK_NOT_AIPLAY));
}

void LogicLeaveControl::S_CHECK_NOT_AIPLAY(bool) { GoNow(ST(S_SELECT_EVENT)); }

void LogicLeaveControl::S_SELECT_EVENT(bool) { GoNow(StateFor(m_e)); }

void LogicLeaveControl::S_START_GAME(bool) { GoNow(ST(S_CB_NORESULT)); }

void LogicLeaveControl::S_ENTER_HOME(bool) { GoNow(ST(S_AI_CALC)); }

void LogicLeaveControl::S_AI_CALC(bool) {
    if (G::play_mode() == PlayMode::TUTORIAL) {
        GoNow(ST(S_CB_NORESULT));
        return;
    }
    GoNow(ST(S_AI_CALC1));
}

void LogicLeaveControl::S_AI_CALC1(bool bFirst) {
    if (bFirst) {
        AnswerOnce(m_reqcb, R::call_aiplay);
        set_m_ai_ok(true);
    }
    GoNow(ST(S_BACKTO_WAIT));
}

void LogicLeaveControl::S_LEAVE_HOME(bool) { GoNow(ST(S_AI_OK_FALSE)); }

void LogicLeaveControl::S_RETURN_FROM_BACKEND(bool) { GoNow(ST(S_AI_OK_FALSE)); }

void LogicLeaveControl::S_GO_BACKEND(bool) { GoNow(ST(S_CALL_RECTIME1)); }

void LogicLeaveControl::S_CALL_RECTIME1(bool) {
    GoSubState(ST(S_SUB_RECTIME), ST(S_AI_OK_FALSE));
    NoWait();
}

void LogicLeaveControl::S_TIMER(bool) { GoNow(ST(S_CALL_RECTIME3)); }

void LogicLeaveControl::S_CALL_RECTIME3(bool) {
    GoSubState(ST(S_SUB_RECTIME), ST(S_CB_NORESULT));
    NoWait();
}

// Hunger and thirst are not touched on the way: the satiety clock decays them.
void LogicLeaveControl::S_SUB_RECTIME(bool) { GoNow(ST(S_SUB_CALC_SATIETY)); }

void LogicLeaveControl::S_SUB_CALC_SATIETY(bool) { GoNow(ST(S_SUB_CALC_THIRSTY)); }

void LogicLeaveControl::S_SUB_CALC_THIRSTY(bool) { GoNow(ST(S_RECORD_TIME)); }

void LogicLeaveControl::S_RECORD_TIME(bool) {
    // Time counts as away unless the calculation has run and the player is still on the home screen.
    if (m_ai_ok() && HomeScreenOnTop()) {
        GoNow(ST(S_RECORD_TIME1));
        return;
    }
    GoNow(ST(S_SUB_RECTIME_RETURN));
}

void LogicLeaveControl::S_RECORD_TIME1(bool bFirst) {
    if (bFirst) GameTime::UpdateTimeStamp();
    GoNow(ST(S_SUB_RECTIME_RETURN));
}

void LogicLeaveControl::S_SUB_RECTIME_RETURN(bool) {
    ReturnState();
    NoWait();
}

void LogicLeaveControl::S_AI_OK_FALSE(bool bFirst) {
    if (bFirst) set_m_ai_ok(false);
    GoNow(ST(S_CB_NORESULT));
}

void LogicLeaveControl::S_CB_NORESULT(bool bFirst) {
    if (bFirst) AnswerOnce(m_reqcb, R::none);
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void LogicLeaveControl::S_BACKTO_WAIT(bool) { GoNow(ST(S_WAIT_REQUEST)); }

void LogicLeaveControl::S_END(bool) {}

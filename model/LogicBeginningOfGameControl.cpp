/*
 * Runs as a chain of states that Update steps through: S_WAIT_REQ holds until a request is set,
 * S_CHECK_LEAVETIME picks one of two message sequences, and each sequence answers the request and
 * leads back to waiting. Message and Wait carry the shared pattern of acting on a state's first
 * call and polling on the later ones.
 */
#include "model/LogicBeginningOfGameControl.h"

#include <utility>

#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/GameTime.h"

LogicBeginningOfGameControl::~LogicBeginningOfGameControl() {
    // Another instance may have published itself in V since; its pointer must stay.
    if (V == this) V = nullptr;
}

void LogicBeginningOfGameControl::Start() { m_nextfunc = ST(S_START); }

void LogicBeginningOfGameControl::Update() { Step(); }

bool LogicBeginningOfGameControl::Message(bool bFirst, const char* text) {
    if (bFirst) {
        // One flag serves all the messages, so it is cleared before the window opens; the true
        // left by the previous message would otherwise end this one at once.
        m_bMsgwin_done = false;
        UIUtil::ShowMsgwin(text, RaiseFlag(this, &LogicBeginningOfGameControl::m_bMsgwin_done));
    }
    return m_bMsgwin_done;
}

bool LogicBeginningOfGameControl::Wait(bool bFirst, double seconds) {
    if (bFirst) m_ws = TimeUtil::WaitTime(seconds);
    return m_ws.IsDone();
}

void LogicBeginningOfGameControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void LogicBeginningOfGameControl::S_INIT(bool bFirst) {
    if (bFirst) {
        V = this;
        // A request set before this state has run is dropped.
        m_reqcb = nullptr;
    }
    GoNextFrame(ST(S_WAIT_REQ));
}

void LogicBeginningOfGameControl::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;
    GoNextFrame(ST(S_CHECK_LEAVETIME));
}

void LogicBeginningOfGameControl::S_CHECK_LEAVETIME(bool) {
    // Seconds to hours: 396000 seconds are 110 hours and take the long branch, while 360000 are
    // exactly 100 and still take the short one.
    m_leave_hours = GameTime::GetLeaveTime() / 3600.0f;
    if (m_leave_hours > kLongAbsenceHours)
        GoNextFrame(ST(S_WAIT4));
    else
        GoNextFrame(ST(S_DISP_MSG2));
}

// ---- 100 hours or less.

void LogicBeginningOfGameControl::S_DISP_MSG2(bool bFirst) {
    if (Message(bFirst, kMsgLevelUp)) GoNextFrame(ST(S_WAIT));
}
void LogicBeginningOfGameControl::S_WAIT(bool bFirst) {
    if (Wait(bFirst, 0.2)) GoNextFrame(ST(S_DISP_MSG5));
}
void LogicBeginningOfGameControl::S_DISP_MSG5(bool bFirst) {
    if (Message(bFirst, kMsgAlbum)) GoNextFrame(ST(S_WAIT3));
}
void LogicBeginningOfGameControl::S_WAIT3(bool bFirst) {
    if (Wait(bFirst, 0.2)) GoNextFrame(ST(S_REQCB));
}
void LogicBeginningOfGameControl::S_REQCB(bool) {
    // S_WAIT_REQ starts a run whenever m_reqcb is set, so the request must be gone by the time the
    // chain gets back there.
    AnswerOnce(m_reqcb, LogicResult::PLAY);
    GoNextFrame(ST(S_BACKTO_WAIT_REQ));
}

// ---- The long absence.

void LogicBeginningOfGameControl::S_WAIT4(bool bFirst) {
    if (Wait(bFirst, 0.5)) GoNextFrame(ST(S_DISP_MSG6));
}
void LogicBeginningOfGameControl::S_DISP_MSG6(bool bFirst) {
    if (Message(bFirst, kMsgScold)) GoNextFrame(ST(S_WAIT5));
}
void LogicBeginningOfGameControl::S_WAIT5(bool bFirst) {
    if (Wait(bFirst, 1.0)) GoNextFrame(ST(S_DISP_MSG7));
}
void LogicBeginningOfGameControl::S_DISP_MSG7(bool bFirst) {
    if (Message(bFirst, kMsgLeft)) GoNextFrame(ST(S_WAIT6));
}
void LogicBeginningOfGameControl::S_WAIT6(bool bFirst) {
    if (Wait(bFirst, 1.0)) GoNextFrame(ST(S_DISP_MSG8));
}
void LogicBeginningOfGameControl::S_DISP_MSG8(bool bFirst) {
    if (Message(bFirst, kMsgRepent)) GoNextFrame(ST(S_WAIT7));
}
void LogicBeginningOfGameControl::S_WAIT7(bool bFirst) {
    if (Wait(bFirst, 2.0)) GoNextFrame(ST(S_SHOW_ENDING));
}

void LogicBeginningOfGameControl::S_SHOW_ENDING(bool bFirst) {
    if (bFirst) {
        // Cleared before the callback is handed out, so that only this showing of the screen can
        // raise it.
        m_bEnding_done = false;
        G::current_ui_push(kEndingScreen);
        auto* ending = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(kEndingScreen));
        if (ending) {
            ending->m_kickcb = RaiseFlag(this, &LogicBeginningOfGameControl::m_bEnding_done);
        } else {
            Debug::LogError(std::string(kEndingScreen) + " not found");
            // With no screen to raise the flag the state would wait for ever; raising it here lets
            // the caller still receive END.
            m_bEnding_done = true;
        }
    }
    if (!m_bEnding_done) return;
    GoNextFrame(ST(S_REQCB1));
}

void LogicBeginningOfGameControl::S_REQCB1(bool) {
    AnswerOnce(m_reqcb, LogicResult::END);
    GoNextFrame(ST(S_BACKTO_WAIT_REQ));
}

void LogicBeginningOfGameControl::S_BACKTO_WAIT_REQ(bool) { GoNextFrame(ST(S_WAIT_REQ)); }
void LogicBeginningOfGameControl::S_END(bool) {}

#include "model/LogicBeginningOfGameControl.h"

#include <utility>

#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/GameTime.h"

LogicBeginningOfGameControl::~LogicBeginningOfGameControl() {
    if (V == this) V = nullptr;
}

void LogicBeginningOfGameControl::Start() { m_nextfunc = ST(S_START); }

void LogicBeginningOfGameControl::Update() { Step(); }

void LogicBeginningOfGameControl::Go(const State& s, bool sameFrame) {
    SetNextState(s);
    if (sameFrame) NoWait();
    GoNextState();
}

bool LogicBeginningOfGameControl::Message(bool bFirst, const char* text) {
    if (bFirst) {
        m_bMsgwin_done = false;
        UIUtil::ShowMsgwin(text, [self = engine::Ref<LogicBeginningOfGameControl>(this)] {
            if (auto* me = self.get()) me->m_bMsgwin_done = true;
        });
    }
    return m_bMsgwin_done;
}

bool LogicBeginningOfGameControl::Wait(bool bFirst, double seconds) {
    if (bFirst) m_ws = TimeUtil::WaitTime(seconds);
    return m_ws.IsDone();
}

void LogicBeginningOfGameControl::Answer(LogicResult r) {
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb(r);
}

void LogicBeginningOfGameControl::S_START(bool) { Go(ST(S_INIT)); }

void LogicBeginningOfGameControl::S_INIT(bool bFirst) {
    if (bFirst) {
        V = this;
        m_reqcb = nullptr;
    }
    Go(ST(S_WAIT_REQ));
}

void LogicBeginningOfGameControl::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;
    Go(ST(S_CHECK_LEAVETIME));
}

void LogicBeginningOfGameControl::S_CHECK_LEAVETIME(bool) {
    m_leave_hours = GameTime::GetLeaveTime() / 3600.0f;
    if (m_leave_hours > kLongAbsenceHours)
        Go(ST(S_WAIT4));
    else
        Go(ST(S_DISP_MSG2));
}

// ---- 100 hours or less.

void LogicBeginningOfGameControl::S_DISP_MSG2(bool bFirst) {
    if (Message(bFirst, kMsgLevelUp)) Go(ST(S_WAIT));
}
void LogicBeginningOfGameControl::S_WAIT(bool bFirst) {
    if (Wait(bFirst, 0.2)) Go(ST(S_DISP_MSG5));
}
void LogicBeginningOfGameControl::S_DISP_MSG5(bool bFirst) {
    if (Message(bFirst, kMsgAlbum)) Go(ST(S_WAIT3));
}
void LogicBeginningOfGameControl::S_WAIT3(bool bFirst) {
    if (Wait(bFirst, 0.2)) Go(ST(S_REQCB));
}
void LogicBeginningOfGameControl::S_REQCB(bool) {
    Answer(LogicResult::PLAY);
    Go(ST(S_BACKTO_WAIT_REQ));
}

// ---- The long absence.

void LogicBeginningOfGameControl::S_WAIT4(bool bFirst) {
    if (Wait(bFirst, 0.5)) Go(ST(S_DISP_MSG6));
}
void LogicBeginningOfGameControl::S_DISP_MSG6(bool bFirst) {
    if (Message(bFirst, kMsgScold)) Go(ST(S_WAIT5));
}
void LogicBeginningOfGameControl::S_WAIT5(bool bFirst) {
    if (Wait(bFirst, 1.0)) Go(ST(S_DISP_MSG7));
}
void LogicBeginningOfGameControl::S_DISP_MSG7(bool bFirst) {
    if (Message(bFirst, kMsgLeft)) Go(ST(S_WAIT6));
}
void LogicBeginningOfGameControl::S_WAIT6(bool bFirst) {
    if (Wait(bFirst, 1.0)) Go(ST(S_DISP_MSG8));
}
void LogicBeginningOfGameControl::S_DISP_MSG8(bool bFirst) {
    if (Message(bFirst, kMsgRepent)) Go(ST(S_WAIT7));
}
void LogicBeginningOfGameControl::S_WAIT7(bool bFirst) {
    if (Wait(bFirst, 2.0)) Go(ST(S_SHOW_ENDING));
}

void LogicBeginningOfGameControl::S_SHOW_ENDING(bool bFirst) {
    if (bFirst) {
        m_bEnding_done = false;
        G::current_ui_push(kEndingScreen);
        auto* ending = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(kEndingScreen));
        if (ending) {
            ending->m_kickcb = [self = engine::Ref<LogicBeginningOfGameControl>(this)](const std::string&) {
                if (auto* me = self.get()) me->m_bEnding_done = true;
            };
        } else {
            Debug::LogError(std::string(kEndingScreen) + " not found");
            m_bEnding_done = true;
        }
    }
    if (!m_bEnding_done) return;
    Go(ST(S_REQCB1));
}

void LogicBeginningOfGameControl::S_REQCB1(bool) {
    Answer(LogicResult::END);
    Go(ST(S_BACKTO_WAIT_REQ));
}

void LogicBeginningOfGameControl::S_BACKTO_WAIT_REQ(bool) { Go(ST(S_WAIT_REQ)); }
void LogicBeginningOfGameControl::S_END(bool) {}

#pragma once
// An early, simpler form of the away-time check, kept beside the live calculation: on a request
// it looks at the hours away, shows fixed messages and, after a long absence, the ending screen,
// then calls back with PLAY or END. No flow writes its request, so in the running system it
// starts, publishes V and waits. It changes no stored value.
//
// A scene component with the staged state pattern of StateManager (StagedStateStepper).
#include <functional>

#include "engine/Component.h"
#include "model/StagedStateStepper.h"
#include "util/EnumInfo.h"
#include "util/TimeUtil.h"

class LogicBeginningOfGameControl : public engine::Component, public StagedStateStepper<LogicBeginningOfGameControl> {
public:
    using StateOwner = LogicBeginningOfGameControl;
    using State = StagedStateStepper<LogicBeginningOfGameControl>::State;

#define LOGICBEGINNINGOFGAMECONTROL_LOGICRESULT_VALUES(X) X(NONE, 0) X(PLAY, 1) X(END, 2)
    ENUM_CLASS(LogicResult, LOGICBEGINNINGOFGAMECONTROL_LOGICRESULT_VALUES);

    // More hours away than this take the long-absence branch.
    static constexpr float kLongAbsenceHours = 100.0f;
    static constexpr const char* kEndingScreen = "UIEndingControl";
    // The fixed messages of the two branches.
    static constexpr const char* kMsgLevelUp = "親密度があがりました！";
    static constexpr const char* kMsgAlbum = "見てない間に何かあったようです。アルバムを確認しよう！";
    static constexpr const char* kMsgScold = "飼い主よ！　こんな長い間ほっとくとは何事だ！";
    static constexpr const char* kMsgLeft = "お前のかわいいＸＸＸは、旅立っていったわ！";
    static constexpr const char* kMsgRepent = "猛省するがよい！";

    // The live instance, set in S_INIT and cleared when the component is destroyed.
    static inline LogicBeginningOfGameControl* V = nullptr;

    ~LogicBeginningOfGameControl() override;
    void Start() override;
    void Update() override;
    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &LogicBeginningOfGameControl::S_END; }

    // The request: a run starts when it is set; called once with the result and cleared.
    std::function<void(LogicResult)> m_reqcb;
    bool m_bMsgwin_done = false;
    bool m_bEnding_done = false;
    TimeUtil::WaitSet m_ws;
    // The hours away that the run found.
    float m_leave_hours = 0.0f;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CHECK_LEAVETIME(bool bFirst);
    void S_DISP_MSG2(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_DISP_MSG5(bool bFirst);
    void S_WAIT3(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_WAIT4(bool bFirst);
    void S_DISP_MSG6(bool bFirst);
    void S_WAIT5(bool bFirst);
    void S_DISP_MSG7(bool bFirst);
    void S_WAIT6(bool bFirst);
    void S_DISP_MSG8(bool bFirst);
    void S_WAIT7(bool bFirst);
    void S_SHOW_ENDING(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_BACKTO_WAIT_REQ(bool bFirst);
    void S_END(bool bFirst);

private:
    // Shows the message on the first call and answers whether it was closed.
    bool Message(bool bFirst, const char* text);
    // Starts the wait on the first call and answers whether it has passed.
    bool Wait(bool bFirst, double seconds);
};

ENUM_INFO(LogicBeginningOfGameControl::LogicResult, LOGICBEGINNINGOFGAMECONTROL_LOGICRESULT_VALUES)

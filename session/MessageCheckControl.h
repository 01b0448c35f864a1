#pragma once
// The check machine of the home message line: it keeps one state per condition record, evaluates
// the records in passes and prepares the text of every condition that holds. Its owner
// (MessageControl) sets m_mode (and m_timing for a check) and calls Run, which takes the machine
// from S_START to S_END within the call.
//
//   mcc.m_mode = MessageCheckControl::Mode::check;
//   mcc.m_timing = MsgCheckTiming::ai_check;
//   mcc.Run();
//
// Condition keywords, by pass:
//   ai_check          "param_hunger", "param_thirsty", "param_toiletnum" (entry and stay
//                     comparisons such as ">=3", ">=1"), "param_rgroup" (comparisons of group
//                     names), "motion" (a pattern), "param_rgroup_changed", "baby_in_house",
//                     "skip_ad";
//   friendship_mid    "touch" (a stroke count);
//   friendship_start  "param_rgroup_between" (two group names), "param_rgroup_once" (">=" group).
// The other moments (purchased, give_food, ...) pick the first record of their timing directly.
#include <optional>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "data/TID.h"
#include "framework/StateStepper.h"
#include "model/GP.h"
#include "model/PP.h"
#include "session/MsgCheckTiming.h"
#include "session/MsgCondition.h"
#include "session/MsgType.h"
#include "util/DateTime.h"
#include "util/EnumInfo.h"
#include "util/RegexUtil.h"

class MessageControl;

class MessageCheckControl : public StateStepper<MessageCheckControl> {
public:
    using StateOwner = MessageCheckControl;
    using State = StateStepper<MessageCheckControl>::State;

#define MESSAGECHECKCONTROL_MODE_VALUES(X) X(none, 0) X(init, 1) X(start, 2) X(check, 3)
    // What the next run does.
    ENUM_CLASS(Mode, MESSAGECHECKCONTROL_MODE_VALUES);

    // The state of one condition record, in record order.
    struct WorkData {
        int index = 0;
        // Names a known text (and, for "motion", a pattern that compiles): takes part in passes.
        bool bValid = false;
        MsgCondition cond;
        MsgCheckTiming timing = MsgCheckTiming::none;
        MsgType type = MsgType::none;
        TID tid = TID::st_NONE;
        // "program" split at commas, each word trimmed; empty when "program" is.
        std::vector<std::string> prglist;
        // The "motion" pattern, compiled once at the init run.
        std::optional<RegexUtil::Pattern> motion;
        // A level condition is inside its range.
        bool bEnter = false;
        // The message is taken away once it has been shown.
        bool bOnce = false;
        // The prepared text; empty: nothing to show.
        std::string m_msg;
        // The running clock when m_msg was last prepared.
        float m_timestamp = 0.0f;
    };

    // Error lines of the passes and of notifications.
    static constexpr const char* ERR_NUMBER = "{515F61D6-DFDB-48A5-9A15-FF347792764E}";
    static constexpr const char* ERR_RGROUP = "{E33BDFB0-5055-4379-AC1D-FDD12D140566}";
    static constexpr const char* ERR_RGROUP_FAULT = " {BBB412B8-F469-4240-8AF8-2317D0A205BF} ";
    static constexpr const char* ERR_TIMING = "{E996F3BF-A659-45E8-8546-97E179177836}";
    static constexpr const char* ERROR_TEXT = "ERROR!!";
    // A run that has not reached S_END after this many steps fails with RUN_ERROR.
    static constexpr int MAX_STEPS = 100000;
    static constexpr const char* RUN_ERROR = "Unexpected.";
    // Seconds between two "baby_in_house" messages, and before the first.
    static constexpr float BABY_PERIOD_SEC = 30.0f;
    // The stored food or water value that stands for no value.
    static constexpr float NO_VALUE = -9999.0f;

    explicit MessageCheckControl(MessageControl* owner) : m_p(owner) {}

    // Seconds since the application started (the engine's unscaled clock).
    static float RunningClock();

    // Runs the machine from S_START to S_END; throws RUN_ERROR past MAX_STEPS steps.
    void Run();
    // An event notification (a shop or the stroking session).
    void SetMsg(MsgCheckTiming tm) { setmsg(tm); }
    void setmsg(MsgCheckTiming tm);

    MessageControl* m_p = nullptr;
    Mode m_mode = Mode::none;
    MsgCheckTiming m_timing = MsgCheckTiming::ai_check;
    std::optional<PP_save> m_save_pp;
    std::optional<PP_save> m_now_pp;
    std::optional<GP_save> m_save_gp;
    std::optional<GP_save> m_now_gp;
    std::vector<WorkData> m_workdata;
    // The record being examined (null between runs) and its index.
    WorkData* m_wk = nullptr;
    int m_i = 0;
    // The last item bought or given, whether it was fed, and when; no condition reads them.
    GAD::ITID m_item = GAD::ITID::none;
    bool m_eaten = false;
    DateTime m_item_time;

    void S_START(bool bFirst);
    void S_CHECK_MODE(bool bFirst);
    void S_INIT(bool bFirst);
    void S_GAMESTART(bool bFirst);
    void S_CLRMSG(bool bFirst);
    void S_INITMSG(bool bFirst);
    void S_LOOP_INIT(bool bFirst);
    void S_SET(bool bFirst);
    void S_CHECK_TIMING(bool bFirst);
    void S_CHECK(bool bFirst);
    void S_CHECK3(bool bFirst);
    void S_CHECK4(bool bFirst);
    void S_LOOPNEXT(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_END(bool bFirst);

private:
    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &MessageCheckControl::S_END; }
    void init_workdata();
    // The record's text (with no arguments) and the running clock as its time stamp.
    void set_msg_and_timestamp(WorkData& wk);
    // The passes, on m_wk.
    void check_state(WorkData& wk);
    void check_touch(WorkData& wk);
    void check_rgroup_start(WorkData& wk);
    // Level conditions on a number and on a relation group.
    void check_numeric_val(WorkData& wk, float v);
    void check_rgroup_val(WorkData& wk, GAD::RGroup v);
    void check_motion(WorkData& wk);
    // The shared steps of a level condition, once both comparisons are read.
    void check_level(WorkData& wk, bool entryHolds, bool stayHolds);
    int repeat_sec() const;
};

ENUM_INFO(MessageCheckControl::Mode, MESSAGECHECKCONTROL_MODE_VALUES)

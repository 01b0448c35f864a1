#pragma once
// The home screen's one-line message, for the whole run: reads the conditions file
// "TextProvider_condition/msgcond.ini", owns the check machine, asks it for a check pass whenever
// the shown message has stayed "msg_sec" seconds or the screen mode changed, picks one prepared
// message by a rotation over the categories of "priority" (or only the mode's category) and
// writes it into the home screen's "Text_Message". Shops and the stroking session notify it
// through G::msg_set; the main flow switches it on and off through G::set_msg_onoff.
//
// A scene component with its own small state machine, one state per frame, from S_START on.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/GAD.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "session/MessageCheckControl.h"
#include "session/MsgCheckTiming.h"
#include "session/MsgCondition.h"
#include "session/MsgType.h"
#include "session/PlayUIMode.h"
#include "util/DateTime.h"

class MessageControl : public engine::Component, public StateStepper<MessageControl> {
public:
    using StateOwner = MessageControl;
    using State = StateStepper<MessageControl>::State;

    static constexpr const char* CONDITION_FILE = "TextProvider_condition/msgcond.ini";
    // Logged for a "priority" item that names no category.
    static constexpr const char* ERR_PRIORITY = "{3D612CD0-2BDF-4D35-A3A2-A190633BD4E6}";
    static constexpr int DEFAULT_REPEAT_SEC = 180;
    static constexpr float DEFAULT_MSG_SEC = 1.0f;
    static constexpr int TYPE_COUNT = static_cast<int>(MsgType::MAX);

    // The live instance, set in S_INIT and cleared when it is destroyed.
    static inline MessageControl* V = nullptr;

    MessageControl() = default;
    ~MessageControl() override;

    void Start() override;
    void Update() override;

    // Switches the line on or off; switching on is ignored while a destroy signal is pending.
    void SetEnable(bool b);
    bool GetEnable() const { return m_bEnable; }
    // A start run of the check machine: new baseline, every message cleared.
    void GameStart();
    // Game starts taken this run (the main flow sends one per start of play).
    int m_gamestart_count = 0;
    // A check pass with the timing ai_check.
    void Check();
    // An event notification from a shop or the stroking session.
    void SetMsg(MsgCheckTiming tm);
    // The rotation of message categories starts again at the first one.
    void reset_pri() { m_cur = 0; }
    // The last item bought or given, whether it was fed, and when (stored in the check machine).
    void set_m_item(GAD::ITID id);
    void set_m_eaten(bool b);
    void set_m_item_time(const DateTime& t);

    // Reads the conditions file into the records, the periods and the priority list; a file that
    // cannot be used gives one error line and no records.
    void read_ini();
    // Chooses a prepared message and writes it into the line; false when none is available.
    bool try_setmsg();
    // The index of the next record of the category with a prepared message after the one shown
    // last, cyclically; -1 when there is none. Remembered per category.
    int find_index(MsgType type);

    std::vector<MsgCondition> m_msgconditions;
    int m_repeat_default_sec = DEFAULT_REPEAT_SEC;
    float m_msg_sec = DEFAULT_MSG_SEC;
    std::vector<MsgType> m_msg_pri_list;
    // Rotation position in m_msg_pri_list (taken modulo its length).
    int m_cur = 0;
    // Per category, the index of the record shown last (-1 after a search that found nothing).
    std::array<int, TYPE_COUNT> m_msgtype_index_list{};
    // When not none, only this category is shown.
    MsgType m_onlyType = MsgType::none;
    // Running-clock time before which no new check is made.
    float m_limit = 0.0f;
    std::unique_ptr<MessageCheckControl> m_mcc;
    bool m_bEnable = false;
    PlayUIMode m_save_ui_mode = PlayUIMode::none;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_READ_INI(bool bFirst);
    void S_INIT_MCC(bool bFirst);
    void S_MSG_INIT(bool bFirst);
    void S_CHECK_MSG_UI(bool bFirst);
    void S_BACKTO_CHECK_MSG_UI(bool bFirst);
    void S_CHECK_ENABLE(bool bFirst);
    void S_CLEAR_MSG(bool bFirst);
    void S_CHECK_UIMODE(bool bFirst);
    void S_SET_SHOP_MODE1(bool bFirst);
    void S_SET_FOOD(bool bFirst);
    void S_SET_FRIENDSHIP(bool bFirst);
    void S_SET_SHOP_MODE(bool bFirst);
    void S_CHECK_LIMIT(bool bFirst);
    void S_MESSAGE_CHECK(bool bFirst);
    void S_TRY_SETMSG(bool bFirst);

    // The name of the state the machine is in.
    const char* GetStateName() const { return m_curfunc ? m_curfunc.name : ""; }

private:
    void SetOnlyType(MsgType type);
    void SetLineText(const std::string& s);
    // Reads "priority": names without blanks; none, MAX and unknown names are logged and skipped.
    void read_priority(const std::string& text);
    void clear_conditions();
};

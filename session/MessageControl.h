#pragma once
// The home screen's one-line message. Least form: the singleton with the four operations the
// global hub forwards to; it records what it was told and has no scheduler yet.
#include <vector>

#include "engine/Component.h"
#include "session/MsgCheckTiming.h"

class MessageControl : public engine::Component {
public:
    static inline MessageControl* V = nullptr;
    void Awake() override { V = this; }
    ~MessageControl() override;

    // Switches the line on or off; switching on is ignored while a destroy signal is pending.
    void SetEnable(bool b);
    bool GetEnable() const { return m_bEnable; }
    // The rotation of message categories starts again at the first one.
    void reset_pri() { m_cur = 0; }
    // An event notification from a shop or the stroking session.
    void SetMsg(MsgCheckTiming tm) { m_setmsg_list.push_back(tm); }
    // A new baseline for the messages when play begins.
    void GameStart() { ++m_gamestart_count; }

    bool m_bEnable = false;
    // Rotation position in the category priority list.
    int m_cur = 0;
    // What the line was told, in order, until the scheduler takes them.
    std::vector<MsgCheckTiming> m_setmsg_list;
    int m_gamestart_count = 0;
};

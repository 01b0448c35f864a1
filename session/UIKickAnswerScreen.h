#pragma once
// The base of a screen whose body comes later: registered under its class name by its host, it
// reports its creation, then answers every kick at its next step with the closing button's name
// (kCloseButton), after recording what the finished screen records (OnKick). It keeps the count
// of kicks answered, and the fields the opener wrote stay as they were written.
//
//   class UIFooControl : public UIKickAnswerScreen {
//       HAM_WINDOW(UIFooControl)
//   protected:
//       void OnKick() override { ... }
//   };
//   HAM_REGISTER_MACHINE(UIFooControl);
#include <functional>
#include <string>

#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"

// The kick protocol is the windows' own (UIKickInterface), so callers reach a least form and its
// finished window the same way; the least form has no panel.
class UIKickAnswerScreen : public StateManager, public UIKickInterface {
public:
    static constexpr const char* kCloseButton = "Button_Close";

    void Start() override { m_nextfunc = ST(S_START); }
    bool IsEnd() override { return CheckState(ST(S_END)); }

    // Kicks answered so far.
    int m_kick_count = 0;

    void S_START(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_ANSWER(bool bFirst);
    void S_END(bool bFirst);

protected:
    // What the screen records when it is opened, before it calls back.
    virtual void OnKick() {}
};

#pragma once
// The base of every screen whose body comes later (one stand-in for all of them): registered under
// its class name by its host, it builds its panel from the template "StandInScreen" (captioned with
// the class name, when the UI space exists), lists the panel, reports its creation and hides;
// then it answers every kick at its next step with m_answer, after recording what the finished
// screen records (OnKick). A test can hold a class's creation report (HoldCreation), hold a kick's
// callback (m_hold) and read the kicks taken (m_kick_count); the fields the opener wrote stay.
//
//   class UIFooControl : public UIKickAnswerScreen {
//       HAM_WINDOW(UIFooControl)
//   protected:
//       void OnKick() override { ... }
//   };
//   HAM_REGISTER_MACHINE(UIFooControl);
#include <functional>
#include <set>
#include <string>

#include "engine/Node.h"
#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"
#include "framework/UIWindowMachine.h"

// The kick protocol is the windows' own (UIKickInterface), so callers reach a stand-in and its
// finished window the same way.
class UIKickAnswerScreen : public StateManager, public UIKickInterface {
public:
    static constexpr const char* kCloseButton = "Button_Close";
    static constexpr const char* TEMPLATE_NAME = "StandInScreen";
    static constexpr const char* CAPTION = "Text_Caption";

    void Start() override { m_nextfunc = ST(S_START); }
    bool IsEnd() override { return CheckState(ST(S_END)); }

    // The closing button's name each kick is answered with.
    std::string m_answer = kCloseButton;
    // While set, a kick is taken (and counted) but its callback waits.
    bool m_hold = false;
    // Kicks taken so far.
    int m_kick_count = 0;

    // Screens of these class names do not report their creation until released; the same hold
    // as the windows' chain, so a test holds a stand-in and a finished window alike.
    static void HoldCreation(const std::string& className) { UIWindowParts::HoldCreation(className); }
    static void ReleaseCreation(const std::string& className) { UIWindowParts::ReleaseCreation(className); }
    static void ReleaseAllCreations() { UIWindowParts::ReleaseAllCreations(); }

    void S_START(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_HOLD(bool bFirst);
    void S_ANSWER(bool bFirst);
    void S_END(bool bFirst);

    // For the stand-ins of screens that take the caller's cover away themselves: the cover
    // goes, unless a tear-down is pending, which the caller carries out under it.
    static void LiftCoverUnlessTearingDown();

protected:
    // What the screen records when it is opened, before it calls back.
    virtual void OnKick() {}
    // What the screen does as it closes, just before it calls back.
    virtual void OnAnswer() {}

private:
    void BuildPanel();
};

#pragma once
// The photo camera screen of event scenes and the album. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
//
// The hand-over with the event players is whole: GO_WAIT_KICK puts the screen into its wait for
// a player's kick; it calls m_kickcb as soon as it is set, clears it and waits for buttons,
// handing each pressed button's name to m_setkey, until a player sets m_endcb, which it calls in
// its next step before it waits for a kick again.
#include <functional>
#include <string>

#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UICameraControl : public UIKickAnswerScreen {
    HAM_WINDOW(UICameraControl)
public:
    // The event player's kick; it hides the windows' kick with a name, which this screen does
    // not take from players.
    std::function<void()> m_kickcb;
    std::function<void()> m_endcb;
    std::function<void(const std::string&)> m_setkey;

    // Clears the hand-over callbacks and waits for a player's kick.
    void GO_WAIT_KICK();

    void S_WAIT_EVENT_KICK(bool bFirst);
    void S_WAIT_EVENT_BUTTON(bool bFirst);
};

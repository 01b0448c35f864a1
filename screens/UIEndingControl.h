#pragma once
// The ending (run-away) window. Least form: the first opening for a hamster (its end time stamp
// still unset) records the end in the pet record; every opening answers the kick at the next
// step. The window's panel and texts come with the menus.
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIEndingControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIEndingControl)
public:
    // PP enddays = the staying days (read before the end time is set, after which they read 0),
    // PP endts = now and one more run-away; nothing when PP endts is set already. Not saved here.
    static void RecordEnd();

protected:
    void OnKick() override { RecordEnd(); }
};
